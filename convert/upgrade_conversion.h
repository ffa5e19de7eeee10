// KRCONVRT: converts a company's data stored by the earlier version of the
// module. KRDIST records without the 30-character description get it (blank)
// in the new 65-byte layout, the "GL" control record gets its summary/detail
// switch, "R1" its closing-date and numbering defaults, and "R0" the mark
// that the conversion was done. The whole pass is one record-manager
// transaction on the company's files, so an interrupted or refused run
// leaves the data as it was and the menu offers the conversion again.
#pragma once

#include "frame/program.h"

#include <string>

namespace kr::convert {

inline constexpr int DistributionSlot = 4;
inline constexpr int ControlSlot = 13;
inline constexpr int ConversionWorkSlot = 14;
inline constexpr std::string_view ConversionWorkFile = "KRCNVT.TMP";
inline constexpr std::string_view ConversionTitle = "K/R UPGRADE CONVERSION";

// The 65-byte distribution record made from an earlier 30-byte one.
std::string ConvertedDistribution(std::string_view earlier, int recordLength);
// The "GL" record in the new layout made from the earlier one.
std::string ConvertedLedgerInterface(std::string_view earlier);

class UpgradeConversion {
public:
    explicit UpgradeConversion(frame::Program& program) : program_(program) {}

    // The conversion, the completion message and the exit; never returns.
    [[noreturn]] void RunUpgradeConversion();

private:
    void ConvertDistributionFile();
    long CopyToConversionFile();
    void ConvertNameAndOptions();
    void ShowConversionMessages(std::string_view message);
    // Get equal with the no-wait lock on "GL", "R1" or "R0"; true when found.
    bool ReadControlRecord(std::string_view id);
    void WriteControlRecord(bool found);
    // A write the record manager refused: the pass is rolled back.
    [[noreturn]] void Refused(std::string_view what, int status);
    // The legend on the status line and the alert; at Esc the exit with every
    // slot closed, back to the menu.
    [[noreturn]] void AlertAndLeaveAtEscape(std::string_view legend);

    frame::Program& program_;
};

}  // namespace kr::convert
