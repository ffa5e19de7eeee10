// The purge of the reported distributions: each record the report selects is
// deleted from KRDIST and, when the company keeps KRDISTH, copied into it.
#pragma once

#include "frame/program.h"

namespace kr::reports {

inline constexpr int DistributionSlot = 4;
inline constexpr int HistorySlot = 21;

class DistributionHistory {
public:
    DistributionHistory(frame::Program& program, bool generate) : program_(program), generate_(generate) {}

    // Opens KRDISTH on its slot when it exists.
    void Prepare();
    bool kept() const { return history_; }

    // The record just read on the distribution slot: deleted, then copied
    // into the history (only when generating).
    void PurgeDistributionRecord();

private:
    frame::Program& program_;
    bool generate_;
    bool history_ = false;
};

}  // namespace kr::reports
