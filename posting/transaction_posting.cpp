// The transaction posting pass, the log lines it prints and the emptying of
// KRTRAN inside the pass's transaction.
#include "posting/transaction_posting.h"
#include "platform/recman/operations.h"

#include "frame/file_status.h"
#include "frame/numeric_helpers.h"
#include "lib/number_text.h"
#include "maint/records/bank_book_item_record.h"
#include "maint/records/distribution_record.h"
#include "maint/records/manual_transaction_record.h"
#include "frame/runtime_error.h"
#include "frame/select_report_output.h"
#include "platform/runtime/dos/dos_layer.h"

namespace kr::posting {
namespace {

constexpr std::string_view PrintingLogStep = "printing the posting log";

}  // namespace

TransactionPosting::TransactionPosting(frame::Program& program, frame::ReportWriter& log, int linesPerPage)
    : p_(program), log_(log), linesPerPage_(linesPerPage), pass_(program, [this](bool leaving) { NoteNothingPosted(leaving); }) {}

TransactionPosting::Outcome TransactionPosting::PostManualTransactions() {
    frame::CommonBlock& b = p_.block();
    p_.PromptInput(0, 0, "", 0, {0, 1, 0, 0}, "");
    p_.ShowStatusLine(1, "");

    // The transaction comes first, so no other station's write lands
    // between the first read and the emptying of KRTRAN.
    pass_.Begin(TranSlot);
    std::string key(6, ' ');
    int status = p_.PerformFileOperation(TranSlot, recman::kOpGetFirst, key, 0);
    if (status == frame::StatusEndOfFile) {
        pass_.Release();
        ReportNothingToPost();
        return Outcome::NothingToPost;
    }
    p_.UseHighlightColours();
    while (status == frame::StatusOk) {
        const std::string savedKey = key;
        const records::ManualTransactionRecord t(b.RecordBuffer[TranSlot]);
        p_.Message = "POSTING DOCUMENT: " + t.documentNo();
        ShowPostingProgress();

        // Every byte the mapping does not name stays blank.
        records::DistributionRecord d;
        d.setDocumentNo(t.documentNo());
        d.setTypeCode(t.typeCode());
        d.setDescription(t.description());
        d.setAccount(t.account());
        d.setDocumentDate(t.documentDate());
        d.setAmountBytes(records::DistributionRecord::kAmount,
                         t.amountBytes(records::ManualTransactionRecord::kAmount));
        b.RecordBuffer[DistSlot] = d.bytes();
        b.RecordBuffer[DistSlot].resize(static_cast<std::size_t>(b.RecordLength[DistSlot]), ' ');
        key = t.documentNo();
        status = p_.PerformFileOperation(DistSlot, recman::kOpInsert, key, 0);
        if (status != frame::StatusOk) {
            RefusePass("KRDIST", status);
            return Outcome::NothingPosted;
        }

        records::BankBookItemRecord r;
        r.setDocumentNo(t.documentNo());
        r.setSystemId('4');
        r.setDocumentDate(t.documentDate());
        r.setCashAccountNumber(t.account());
        r.setDescription(t.description());
        r.setAmountBytes(records::BankBookItemRecord::kBookAmount,
                         t.amountBytes(records::ManualTransactionRecord::kAmount));
        r.setAmountBytes(records::BankBookItemRecord::kBankAmount, std::string(8, '\0'));
        r.setReconciledFlag('N');
        b.RecordBuffer[ReconSlot] = r.bytes();
        b.RecordBuffer[ReconSlot].resize(static_cast<std::size_t>(b.RecordLength[ReconSlot]), ' ');
        key = t.documentNo();
        status = p_.PerformFileOperation(ReconSlot, recman::kOpInsert, key, 0);
        if (status != frame::StatusOk) {
            RefusePass("KRRECON", status);
            return Outcome::NothingPosted;
        }

        PrintDetail(t);
        ++posted_;

        key = savedKey;
        status = p_.PerformFileOperation(TranSlot, recman::kOpGetNext, key, 0);
    }
    if (status != frame::StatusEndOfFile) {
        RefusePass("KRTRAN", status);
        return Outcome::NothingPosted;
    }

    PrintTotals();
    if (!ClearDataFile(TranSlot)) return Outcome::NothingPosted;
    if (!pass_.Commit()) {
        FinishLog();
        WaitForEnter();
        return Outcome::NothingPosted;
    }
    FinishLog();
    return Outcome::Posted;
}

void TransactionPosting::ShowPostingProgress() {
    if (log_.values().OutputDevice == 2) return;
    p_.PositionCursor(14, 1);
    p_.ShowMessageText(p_.BlankToLineEnd());
    p_.PositionCursor(14, frame::CentreColumn(80, p_.Message));
    p_.ShowMessageText(p_.Message);
}

// The log's writes run as steps of the trap, a line a step: a refused write
// (a full disk) shows the run-time error window, Enter writes that line
// again, Esc leaves through the exit, which rolls the pass back.
void TransactionPosting::PrintDetail(const records::ManualTransactionRecord& t) {
    if (log_.LineNumber > linesPerPage_ || log_.Started == 0)
        p_.runStep(PrintingLogStep, [&] { log_.PrintPageHeading(); });
    p_.runStep(PrintingLogStep, [&] { log_.PrintLine(PostingDetailLine(t)); });
    totals_.add(t.amount());
    ++log_.LineNumber;
}

void TransactionPosting::PrintTotals() {
    if (log_.LineNumber + 3 > linesPerPage_) p_.runStep(PrintingLogStep, [&] { log_.PrintPageHeading(); });
    for (const std::string& line : PostingTotalLines(totals_))
        p_.runStep(PrintingLogStep, [&] { log_.PrintLine(line); });
    log_.LineNumber += 3;
}

// A log that already failed at its nothing-posted line is left as it is.
void TransactionPosting::FinishLog() {
    if (logFailed_) return;
    p_.runStep(PrintingLogStep, [&] { log_.FinishReport(); });
}

void TransactionPosting::ReportNothingToPost() {
    frame::CommonBlock& b = p_.block();
    // Row 14: row 25 is taken by the status line below.
    p_.PromptInput(14, 0, NothingToPostText, 0, {0, 1, 0, 1}, "");
    p_.AlertUser();
    p_.ShowStatusLine(3, "Press <ENTER> to return to menu");
    for (;;) {
        if (p_.GetKey() == b.KeyEnter) return;
        p_.AlertUser();
    }
}

// Empties the file of `slot` inside the pass: Create over the file's own
// Stat result empties it while the other stations keep it open (their menus
// do), and the slot stays open for the menu. When Stat or Create is refused
// the records are deleted one by one instead.
bool TransactionPosting::ClearDataFile(int slot) {
    frame::CommonBlock& b = p_.block();
    const auto f = static_cast<std::size_t>(slot);
    p_.ShowStatusLine(1, p_.Message);
    p_.PositionCursor(25, 1);
    p_.UseReverseColours();
    p_.ShowMessageText("INITIALIZING FILE:");
    p_.UseNormalColours();
    p_.ShowMessageText(" " + b.FileName[f] + std::string(8, ' '));

    std::string key(64, ' ');
    b.RecordBuffer[f] = std::string(400, ' ');
    p_.SetQuietFlag();
    int status = p_.PerformFileOperation(slot, frame::OpStat, key, 0);
    if (status == frame::StatusOk) {
        key = b.FileDirectory[f] + "\\" + b.FileName[f] + std::string(1, '\0');
        p_.SetQuietFlag();
        status = p_.PerformFileOperation(slot, recman::kOpCreate, key, 0);
    }
    b.RecordBuffer[f] = std::string(static_cast<std::size_t>(b.RecordLength[f]), ' ');
    return status == frame::StatusOk || PurgeDataFileRecords(slot);
}

bool TransactionPosting::PurgeDataFileRecords(int slot) {
    frame::CommonBlock& b = p_.block();
    const auto f = static_cast<std::size_t>(slot);
    p_.PromptInput(0, 0, "", 0, {0, 1, 0, 0}, "");
    p_.ShowStatusLine(1, "");
    p_.PositionCursor(25, 1);
    p_.UseReverseColours();
    p_.ShowMessageText("PURGING FILE:");
    p_.UseNormalColours();
    p_.ShowMessageText(" " + b.FileName[f] + std::string(8, ' '));
    p_.PositionCursor(13, 25);
    p_.ShowMessageText("Deleting Record");

    // The count shown after " of" is the file's own, from a Stat made here.
    std::string key(64, ' ');
    b.RecordBuffer[f] = std::string(400, ' ');
    p_.SetQuietFlag();
    double recordCount = 0;
    if (p_.PerformFileOperation(slot, frame::OpStat, key, 0) == frame::StatusOk) {
        const std::string& s = b.RecordBuffer[f];
        recordCount = static_cast<double>(static_cast<unsigned char>(s[4]) | (static_cast<unsigned char>(s[5]) << 8) |
                                          (static_cast<unsigned long>(static_cast<unsigned char>(s[6])) << 16) |
                                          (static_cast<unsigned long>(static_cast<unsigned char>(s[7])) << 24));
    }
    b.RecordBuffer[f] = std::string(static_cast<std::size_t>(b.RecordLength[f]), ' ');

    key = std::string(30, ' ');
    int status = p_.PerformFileOperation(slot, recman::kOpGetFirst, key, 0);
    while (status == frame::StatusOk) {
        ++purgeCounter_;
        p_.PositionCursor(13, 41);
        p_.ShowMessageText(lib::NumberText(purgeCounter_) + " of" + lib::NumberText(recordCount));
        status = p_.PerformFileOperation(slot, recman::kOpDelete, key, 0);
        if (status != frame::StatusOk) break;
        status = p_.PerformFileOperation(slot, recman::kOpGetNext, key, 0);
    }
    if (status != frame::StatusEndOfFile) {
        RefusePass(b.FileName[f], status);
        return false;
    }
    p_.PromptInput(0, 0, "", 0, {0, 1, 0, 0}, "");
    p_.ShowStatusLine(1, "");
    return true;
}

void TransactionPosting::RefusePass(const std::string& what, int status) {
    pass_.Abort();
    frame::CommonBlock& b = p_.block();
    FinishLog();
    p_.AlertUser();
    p_.ShowStatusLine(3, "WRITE TO " + what + " REFUSED, STATUS " + std::to_string(status) +
                             " - Press <ENTER> to continue");
    while (p_.GetKey() != b.KeyEnter) {
    }
}

// The log's last line and the screen's message when the pass is rolled back.
// When the frame's exit rolled it back (the fatal window, the run-time trap,
// Esc at a lock, a lost server), the program's own exit does not run: the
// report is finished and closed here, and printer output is handed to its
// printer, so the log with this line is shown or printed all the same.
void TransactionPosting::NoteNothingPosted(bool leaving) {
    // Whatever way the program leaves now, a log on the screen or on disk is
    // shown by the shell, so the user reads that nothing was posted.
    const frame::ReportPageValues& out = log_.values();
    if (out.OutputDevice != 1) {
        p_.ReturnProgram = p_.block().FileName[ReconSlot].substr(0, 2) + "SHELL";
        p_.TransferFlag = "Y";
    }
    try {
        if (log_.Started == 0) log_.PrintPageHeading();
        log_.PrintLine("");
        log_.PrintLine(NothingPostedLine);
        log_.LineNumber += 2;
        if (leaving) log_.FinishReport();
    } catch (const frame::RuntimeError&) {
        // The report output itself failed (a full disk); the screen says it.
        logFailed_ = true;
    }
    if (leaving) {
        // The log's last lines reach the disk at its close: a full disk says
        // so only there.
        if (rt::dos().files.close(out.FileNumber) != 0) logFailed_ = true;
        if (out.OutputDevice == 1) frame::CancelReportPrinter(p_, out.PrinterNumber);
    }
    p_.UseNormalColours();
    p_.PositionCursor(14, 1);
    p_.ShowMessageText(p_.BlankToLineEnd());
    p_.PositionCursor(14, frame::CentreColumn(80, std::string(NothingPostedLine)));
    p_.ShowMessageText(NothingPostedLine);
    // A log that cannot say it leaves the screen as the only place that does:
    // on the way out the message stays until the user has read it (the
    // pass's own refusals wait for Enter after this).
    if (leaving && logFailed_) WaitForEnter();
}

// The alert and "Press <ENTER> to continue" on the status line, until Enter.
void TransactionPosting::WaitForEnter() {
    p_.AlertUser();
    p_.ShowStatusLine(3, "Press <ENTER> to continue");
    while (p_.GetKey() != p_.block().KeyEnter) {
    }
}

}  // namespace kr::posting
