// Posting the reconciliation in one record-manager transaction, and leaving
// the report to the viewer, the menu or report selection.
#include "recon/report_program.h"

#include "frame/file_status.h"
#include "frame/select_report_output.h"
#include "maint/records/bank_book_item_record.h"
#include "maint/records/cash_account_record.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/values/amounts.h"
#include "recon/recon_values.h"
#include "platform/recman/operations.h"

namespace kr::recon {
namespace {

// Writes the printed reconciliation back to the item and cash account files, then ends the
// program. One transaction spans postItems and postCashAccount, and a false from either aborts
// both. They compare the records they are about to change with the copies in readItems_ and
// accountRecord_, so the bank side must have been printed first. leave does not return: it settles
// the next program and closes the report output.
constexpr int OpUnlock = recman::kOpUnlock;

}  // namespace

void ReconReportProgram::post() {
    prog_.PromptInput(25, 1, PostingText, 0, {0, 1, 0, 1}, "");
    prog_.ShowStatusLine(1, "");
    std::string key(30, ' ');
    prog_.PerformFileOperation(ItemSlot, frame::OpBeginTransaction, key, 0);
    // The cash account is tried only after the items have all been posted.
    if (postItems() && postCashAccount()) {
        key.assign(30, ' ');
        prog_.PerformFileOperation(ItemSlot, frame::OpEndTransaction, key, 0);
        return;
    }
    // Another station changed the account's items or the cash account since
    // the report read them: what was printed is not what would be posted.
    key.assign(30, ' ');
    prog_.PerformFileOperation(ItemSlot, frame::OpAbortTransaction, key, 0);
    prog_.AlertUser();
    prog_.Message = std::string(frame::ConflictPassAbortedText);
    prog_.ShowStatusLine(prog_.LastStatusMode, prog_.Message);
    while (prog_.GetKey() != b_.KeyEnter) {
    }
}

bool ReconReportProgram::postItems() {
    std::size_t met = 0;
    bool same = true;
    std::string key = account_ + "1" + std::string(20, ' ');
    int status = prog_.PerformFileOperation(ItemSlot, OpGetGreaterOrEqual + LockBias, key, 3);
    for (; status == frame::StatusOk; status = prog_.PerformFileOperation(ItemSlot, OpGetNext + LockBias, key, 3)) {
        const std::string record = b_.RecordBuffer[ItemSlot];
        if (record.substr(13, 8) != account_) break;
        // Items after the reconciliation date are passed over here as in the print, so met stays
        // comparable with readItems_.
        if (DatedAfter(record.substr(7, 6), reconDate_)) continue;
        std::string positionKey;
        // Get Position overwrites the start of the buffer with the position, so the record was
        // copied first and is put back afterwards.
        prog_.PerformFileOperation(ItemSlot, OpGetPosition, positionKey, 3);
        const auto read = readItems_.find(b_.RecordBuffer[ItemSlot].substr(0, 4));
        b_.RecordBuffer[ItemSlot] = record;
        if (read == readItems_.end() || read->second != record) {
            same = false;
            break;
        }
        ++met;
        records::BankBookItemRecord item(record);
        // The writes get a key of their own, so the scan's key keeps what the last read left in
        // it.
        std::string writeKey(30, ' ');
        if (rt::amountsEqual(item.bookAmount(), item.bankAmount())) {
            status = prog_.PerformFileOperation(ItemSlot, OpDelete, writeKey, 3);
        } else {
            item.setReconciledFlag('Y');
            b_.RecordBuffer[ItemSlot] = item.bytes();
            status = prog_.PerformFileOperation(ItemSlot, OpUpdate, writeKey, 3);
        }
        if (status != frame::StatusOk) {
            same = false;
            break;
        }
    }
    // The read that ended the scan may hold a lock on a record that was not written.
    std::string unlockKey(30, ' ');
    prog_.PerformFileOperation(ItemSlot, OpUnlock, unlockKey, 3);
    // The count catches an item deleted since the report: with five read and four met, no single
    // comparison fails, yet nothing may be posted.
    return same && met == readItems_.size();
}

bool ReconReportProgram::postCashAccount() {
    std::string key = account_;
    records::CashAccountRecord account;
    int op = OpInsert;
    if (prog_.PerformFileOperation(AccountSlot, OpGetEqual + LockBias, key, 0) == frame::StatusOk) {
        if (b_.RecordBuffer[AccountSlot] != accountRecord_) return false;
        account = records::CashAccountRecord(accountRecord_);
        op = OpUpdate;
    } else {
        account.setCashAccountNumber(records::AccountNumber(account_));
    }
    account.setLastReconcileDate(rt::StoredDate::fromYymmdd(reconDate_));
    // reconciled_ now holds the book side's result, which the next report starts from as its last
    // balance.
    account.setLastReconcileAmount(reconciled_);
    b_.RecordBuffer[AccountSlot] = account.bytes();
    key = account_;
    return prog_.PerformFileOperation(AccountSlot, op, key, 0) == frame::StatusOk;
}

void ReconReportProgram::leave(bool aborted) {
    const frame::ReportHandOver& h = b_.HandOver;
    if (aborted) {
        prog_.ReturnProgram = "KRRPTMNT";
        prog_.TransferFlag = "Y";
    }
    // This comes second so that it also overrides an abort's choice; a file name starting with KR
    // gives KRSHELL.
    if (writer_ != nullptr && writer_->Started != 0 && h.OutputDevice != 1) {
        prog_.ReturnProgram = b_.FileName[1].substr(0, 2) + "SHELL";
        prog_.TransferFlag = "Y";
    }
    rt::dos().files.close(frame::ReportOutputFile);
    if (h.OutputDevice == 1) frame::CancelReportPrinter(prog_, h.PrinterNumber);
    prog_.ExitAndChain();
}

}  // namespace kr::recon
