// Deleting the reported distributions and keeping their history copy.
#include "reports/dstrpt/distribution_history.h"

#include "reports/dstrpt/slot_files.h"

namespace kr::reports {

void DistributionHistory::Prepare() {
    frame::CommonBlock& b = program_.block();
    b.FileState[HistorySlot] = frame::RequestRecordFile;
    if (program_.CheckDataFileExists(HistorySlot, "KRDISTH") == 0) {
        history_ = true;
        program_.OpenDataFile(HistorySlot, "KRDISTH", frame::RequestRecordFile);
    } else {
        b.FileName[HistorySlot].clear();
        b.FileState[HistorySlot] = frame::SlotFree;
    }
}

void DistributionHistory::PurgeDistributionRecord() {
    if (!generate_) return;
    frame::CommonBlock& b = program_.block();
    const std::string record = b.RecordBuffer[DistributionSlot];
    std::string key(30, ' ');
    program_.PerformFileOperation(DistributionSlot, OpDelete, key, 1);
    if (!history_) return;
    b.RecordBuffer[HistorySlot] = record;
    b.RecordBuffer[HistorySlot].resize(static_cast<std::size_t>(b.RecordLength[HistorySlot]), ' ');
    key = std::string(30, ' ');
    // A duplicate leaves the record out of the history; the run goes on.
    program_.PerformFileOperation(HistorySlot, OpInsert, key, 0);
}

}  // namespace kr::reports
