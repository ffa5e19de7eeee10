// KRPEND, period end: after two warnings and an AS OF date it deletes every
// distribution record of KRDIST (slot 4) dated on or before that date, by the
// four-digit year, and stamps the date as LastClosingDate of the numbering
// record "R1" of KRONE (slot 13). Purge and stamp are one record-manager
// transaction: an interruption, a refused delete or a missing "R1" (which
// is reported) leaves KRDIST and KRONE as they were.
#pragma once

#include "frame/program.h"
#include "posting/pass_transaction.h"

#include <string>

namespace kr::posting {

inline constexpr int ControlSlot = 13;
inline constexpr std::string_view PeriodEndTitle = "PERIOD-END PROCESSING";
inline constexpr std::string_view PeriodEndWarning =
    "WARNING - THIS PROGRAM RESETS ALL YEAR-TO-DATE AND MONTH-TO-DATE TOTALS";
inline constexpr std::string_view BackUpWarning = "MAKE SURE YOU HAVE PROPERLY BACKED UP YOUR DATA FILES";
inline constexpr std::string_view MissingR1Text = "NUMBERING RECORD \"R1\" NOT FOUND - NOTHING WAS PURGED";

class PeriodEnd {
public:
    enum class Outcome { Left, Done, NothingDone };

    explicit PeriodEnd(frame::Program& program);

    // The whole run up to the exit.
    Outcome RunPeriodEnd();
    long purged() const { return purged_; }

private:
    void ShowPeriodEndProgress();
    void Refuse(const std::string& message);

    frame::Program& p_;
    PassTransaction pass_;
    long purged_ = 0;
};

}  // namespace kr::posting
