// Correction of recorded transactions: the transactions that report
// selection's ranges select are read from KRTRAN into the work file as lines,
// and at F1 exactly those transactions are deleted again, each under a
// no-wait lock, before the lines are inserted. A transaction that another
// station changed or removed since the load stops the replacement.
#include "entry/entry_program.h"

#include "frame/file_status.h"
#include "frame/range_filter.h"
#include "maint/records/manual_transaction_record.h"
#include "platform/recman/operations.h"

namespace kr::entry {

namespace {

constexpr std::size_t RecordLength = records::ManualTransactionRecord::kRecordLength;
// Record positions 1-52 (document number to account) are the line's first 52
// characters; the amount follows.
constexpr std::size_t TextPart = 52;

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

}  // namespace

void EntryProgram::readSelection(bool locked, const SelectionVisitor& visit) {
    const frame::ReportHandOver& h = b_.HandOver;
    const int keyNumber = h.SequenceKeyNumber[1];
    const int lock = locked ? recman::kLockBias : 0;
    std::string key;
    int op = recman::kOpGetGreaterOrEqual;
    if (h.RangeValue[1].find('?') != std::string::npos) {
        key.assign(30, ' ');
        op = recman::kOpGetFirst;
    } else {
        key = h.RangeValue[1] + std::string(30, ' ');
    }
    for (int status = prog_.PerformFileOperation(TransactionSlot, op + lock, key, keyNumber);
         status == frame::StatusOk;
         status = prog_.PerformFileOperation(TransactionSlot, recman::kOpGetNext + lock, key, keyNumber)) {
        const int first = frame::MatchSelectionRange(b_, 1, TransactionSlot);
        if (first == frame::RangeBeyond) return;
        if (first == frame::RangeOutside) continue;
        if (h.SequenceNumber != 1 && frame::MatchSelectionRange(b_, 2, TransactionSlot) != frame::RangeInside)
            continue;
        const std::string record = padded(b_.RecordBuffer[TransactionSlot], RecordLength);
        std::string positionKey;
        prog_.PerformFileOperation(TransactionSlot, recman::kOpGetPosition, positionKey, keyNumber);
        const std::string position = b_.RecordBuffer[TransactionSlot].substr(0, 4);
        b_.RecordBuffer[TransactionSlot] = record;
        if (!visit(record, position)) return;
    }
}

void EntryProgram::loadSelection() {
    loaded_.clear();
    loadedAt_.clear();
    long n = 0;
    // The amounts are formatted for the debit field (the credit field has the
    // same length).
    field_ = 9;
    readSelection(false, [&](const std::string& record, const std::string& position) {
        const double amount = records::ManualTransactionRecord(record).amount();
        const std::string debit = pages_.FormatAmountField(amount < 0 ? 0 : amount, 100);
        const std::string credit = pages_.FormatAmountField(amount < 0 ? -amount : 0, 100);
        const std::string line = record.substr(0, TextPart) + padded(debit, 11) + padded(credit, 11);
        ++n;
        loadedAt_[position] = loaded_.size();
        loaded_.push_back({record, position, line});
        pages_.WriteWorkLine(n, line);
        if (n <= LinesPerPage) lines_[static_cast<std::size_t>(n - 1)] = line;
        return true;
    });
    field_ = 1;
    lastPage_ = static_cast<int>(n / LinesPerPage) + (n % LinesPerPage != 0 ? 1 : 0);
    if (lastPage_ < 1) lastPage_ = 1;
    for (long r = n + 1; r <= static_cast<long>(lastPage_) * LinesPerPage; ++r)
        pages_.WriteWorkLine(r, std::string(LineLength, ' '));
}

bool EntryProgram::deleteLoadedSelection() {
    std::vector<bool> met(loaded_.size(), false);
    bool same = true;
    const int keyNumber = b_.HandOver.SequenceKeyNumber[1];
    readSelection(true, [&](const std::string& record, const std::string& position) {
        const auto at = loadedAt_.find(position);
        if (at == loadedAt_.end()) return true;  // added at another station since the load: not ours
        if (record != loaded_[at->second].record) {
            same = false;
            return false;
        }
        std::string key(30, ' ');
        if (prog_.PerformFileOperation(TransactionSlot, recman::kOpDelete, key, keyNumber) != frame::StatusOk) {
            same = false;
            return false;
        }
        met[at->second] = true;
        return true;
    });
    // The last record read may be one the deletion did not take (beyond the
    // range, added or changed at another station): its lock goes now, not
    // with the next program.
    std::string key(30, ' ');
    prog_.PerformFileOperation(TransactionSlot, frame::OpUnlock, key, keyNumber);
    for (bool m : met) same = same && m;
    return same;
}

bool EntryProgram::isLoadedLineUnchanged(long n, const std::string& line) const {
    return mode_ == 1 && n >= 1 && n <= static_cast<long>(loaded_.size()) &&
           loaded_[static_cast<std::size_t>(n - 1)].line == line;
}

std::string EntryProgram::recordOfLine(long n, const std::string& line) const {
    std::string record = TransactionRecord(line);
    if (mode_ != 1 || n < 1 || n > static_cast<long>(loaded_.size())) return record;
    // What the user left as it was loaded is stored as it was: the stored
    // form of the texts, and the amount to every place, also one that the
    // 11-character fields could not show in full.
    const LoadedTransaction& t = loaded_[static_cast<std::size_t>(n - 1)];
    if (line.compare(0, TextPart, t.line, 0, TextPart) == 0) record.replace(0, TextPart, t.record, 0, TextPart);
    if (line.compare(TextPart, std::string::npos, t.line, TextPart, std::string::npos) == 0)
        record.replace(TextPart, RecordLength - TextPart, t.record, TextPart, RecordLength - TextPart);
    return record;
}

}  // namespace kr::entry
