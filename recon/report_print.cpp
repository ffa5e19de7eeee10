// Printing the reconciliation report: the cash account, the bank side with
// its groups of uncleared items, the book side with the manual adjustments,
// the page ends with their footnote, and Esc to abort.
#include "recon/report_program.h"

#include "frame/file_status.h"
#include "lib/type_ahead.h"
#include "maint/records/bank_book_item_record.h"
#include "maint/records/cash_account_record.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/amounts.h"
#include "recon/recon_values.h"
#include "recon/report_lines.h"

namespace kr::recon {

// Prints both sides of the reconciliation and calls post when they agree and posting was asked
// for. printBankSide must run before printBookSide: its scan gathers the interface totals in
// bookTotal_, the item copies in readItems_ and the last balance from the cash account.
// reconciled_ and groupTotal_ are working totals shared by both sides; each side sets reconciled_
// anew, and closeGroup adds groupTotal_ to it. Body lines go through print, which advances the
// LineNumber that page breaks are decided on.
ReconReportProgram::ReconReportProgram() : prog_("KRRECRPT"), b_(prog_.block()) {}

int ReconReportProgram::run() {
    return prog_.run([this] {
        startUp();
        // leave does not return, so an aborted report reaches neither the page end below nor the
        // posting.
        if (!printBankSide() || !printBookSide()) leave(true);
        pageFootnote();
        writer_->FinishReport();
        // A statement of 1000 with one outstanding check of -100 gives 900 on the bank side; a
        // last balance of 700 with receipts of 300 and that same check gives 900 on the book side,
        // so the two agree.
        if (rt::amountsEqual(bankResult_, reconciled_) && b_.HandOver.FieldValue[13] == "Y") post();
        leave(false);
    });
}

void ReconReportProgram::startUp() {
    prog_.SetProgramTitle(std::string(ReportTitle));
    prog_.ReturnProgram = "KRMENU";
    const frame::ReportHandOver& h = b_.HandOver;
    account_ = HandedOverAccount(h, 4);
    reconDate_ = HandedOverYymmdd(h, 6);
    reconSlash_ = HandedOverSlashDate(h, 6);
    statementBalance_ = h.FieldNumber[9];
    statementSlash_ = HandedOverSlashDate(h, 10);
    writer_ = std::make_unique<frame::ReportWriter>(prog_, frame::PageValuesOf(h));
    writer_->Width = 79;
    writer_->Title = std::string(ReportTitle);
}

// Esc between records asks "Abort Print? (Y/N) "; on "Y" a begun page is
// ended with this report's page end (not on the screen) and the printer's
// closing strings follow.
bool ReconReportProgram::abortRequested() {
    frame::ReportWriter& w = *writer_;
    if (!b_.KeyEscape.empty() && w.PollKey() == b_.KeyEscape) {
        lib::CancelTypeAhead();
        w.AbortFlag = 1;
    }
    // A flag set before this call leads to the question as well, not just Esc.
    if (w.AbortFlag == 0) return false;
    const int row = rt::CursorRow();
    const int column = rt::CursorColumn();
    prog_.AlertUser();
    for (;;) {
        prog_.UseNormalColours();
        prog_.PositionCursor(25, 1);
        prog_.ShowMessageText(prog_.BlankToLineEnd());
        w.Answer = prog_.PromptInput(25, 1, frame::AbortPrintQuestion, 1, {0, 0, 0, 0}, "Y").answer;
        if (w.Answer == "N" || w.Answer == "n") {
            w.AbortFlag = 0;
            w.ShowAbortNotice();
            prog_.PositionCursor(row, column);
            return false;
        }
        if (w.Answer == "Y" || w.Answer == "y") break;
    }
    if (w.Started != 0 && w.values().OutputDevice != 2) pageFootnote();
    w.LineNumber = w.values().PageLength + 1;
    w.FinishReport();
    return true;
}

// The page end: empty lines up to PageLength - 2, the footnote line (the
// mismatch note once an item was marked), one more empty line.
void ReconReportProgram::pageFootnote() {
    frame::ReportWriter& w = *writer_;
    const int pageLength = w.values().PageLength;
    for (; w.LineNumber <= pageLength - 2; ++w.LineNumber) w.PrintLine("");
    w.PrintLine(mismatch_ ? MismatchFootnote : "");
    w.PrintLine("");
    // The writer's own page fill finds the page full and only counts it.
    w.LineNumber = pageLength + 1;
}

void ReconReportProgram::newPage() {
    if (writer_->Started != 0) pageFootnote();
    writer_->PrintPageHeading();
}

void ReconReportProgram::print(std::string_view text) {
    writer_->PrintLine(text);
    // PrintLine leaves the count to its caller, and the page breaks depend on it.
    ++writer_->LineNumber;
}

void ReconReportProgram::readCashAccount() {
    std::string key = account_;
    if (prog_.PerformFileOperation(AccountSlot, OpGetEqual, key, 0) != frame::StatusOk) {
        records::CashAccountRecord fresh;
        fresh.setCashAccountNumber(records::AccountNumber(account_));
        b_.RecordBuffer[AccountSlot] = fresh.bytes();
        key = account_;
        // The new record is stored at once, outside the posting's transaction, so it remains even
        // when the report is aborted or not posted.
        prog_.PerformFileOperation(AccountSlot, OpInsert, key, 0);
    }
    accountRecord_ = b_.RecordBuffer[AccountSlot];
    const records::CashAccountRecord account(accountRecord_);
    description_ = frame::Program::TrimText(accountRecord_.substr(8, 30));
    lastDate_ = account.lastReconcileDate().mmddyy();
    lastBalance_ = account.lastReconcileAmount();
    writer_->CentredText = records::AccountNumber(account_).dashed() + "  " + description_;
}

bool ReconReportProgram::printBankSide() {
    bool begun = false;
    // Called at the first item of the account or, when there is none, after the scan, so an
    // account without items still gets its balances printed. readCashAccount comes first because
    // it sets the text for the page heading.
    const auto begin = [&] {
        readCashAccount();
        newPage();
        print("");
        print(AtColumn("Balance per Bank Statement at " + statementSlash_, OuterColumn, ReportAmount(statementBalance_)));
        print("");
        reconciled_ = statementBalance_;
        begun = true;
    };
    std::string key = account_ + "1" + std::string(20, ' ');
    int status = prog_.PerformFileOperation(ItemSlot, OpGetGreaterOrEqual, key, 3);
    for (; status == frame::StatusOk; status = prog_.PerformFileOperation(ItemSlot, OpGetNext, key, 3)) {
        const std::string record = b_.RecordBuffer[ItemSlot];
        if (record.substr(13, 8) != account_) break;
        if (abortRequested()) return false;
        if (!begun) begin();
        if (DatedAfter(record.substr(7, 6), reconDate_)) continue;
        std::string positionKey;
        prog_.PerformFileOperation(ItemSlot, OpGetPosition, positionKey, 3);
        // The position tells apart items whose contents are equal; postItems looks each one up by
        // it.
        readItems_[b_.RecordBuffer[ItemSlot].substr(0, 4)] = record;
        b_.RecordBuffer[ItemSlot] = record;
        bankSideItem(record);
    }
    if (!begun) begin();
    closeGroup();
    print(AtColumn("", OuterColumn, SingleRule));
    print(AtColumn("Reconciled Balance at " + reconSlash_, OuterColumn, ReportAmount(reconciled_)));
    print(AtColumn("", OuterColumn, DoubleRule));
    // Saved because printBookSide starts reconciled_ again from the last balance.
    bankResult_ = reconciled_;
    return true;
}

void ReconReportProgram::bankSideItem(const std::string& record) {
    const records::BankBookItemRecord item(record);
    const int group = ItemGroup(item.systemId());
    const double book = item.bookAmount();
    const double bank = item.bankAmount();
    // Counted before the return below, since an item the bank has cleared still changes the books.
    // One marked Y is already part of the balance stored by an earlier posting.
    if (item.reconciledFlag() != 'Y') bookTotal_[static_cast<std::size_t>(group)] += book;
    if (rt::amountsEqual(book, bank)) return;  // cleared by the bank

    if (group != listedGroup_) {
        closeGroup();
        listedGroup_ = group;
        groupHeading(group);
    }
    if (writer_->LineNumber + 1 > b_.HandOver.LinesPerPage) {
        newPage();
        groupHeading(group);
    }
    // A bank amount other than zero that differs from the book amount is a disagreement: 250 in
    // the books against 240 at the bank lists 10 with an asterisk, while 250 against 0 lists 250
    // without one.
    const bool marked = !rt::amountIsZero(bank);
    if (marked) mismatch_ = true;
    print(ItemLine(record.substr(21, 30), record.substr(0, 6), record.substr(7, 6), book - bank) + (marked ? "*" : " "));
    groupTotal_ += book - bank;
}

void ReconReportProgram::groupHeading(int group) {
    // Six lines are the most a heading takes: title, empty line, group name, rule, column heading,
    // rule.
    if (writer_->LineNumber + 6 > b_.HandOver.LinesPerPage) newPage();
    // Payables and payroll share this title, so it is left out when a group was listed before.
    if ((group == 1 || group == 2) && !groupListed_) {
        print("  LESS: Outstanding Checks");
        print("");
    } else if (group == 3) {
        print("  ADD:  Deposits in Transit");
        print("");
    } else if (group == 4) {
        print("  Manual Adjustments + <->");
        print("");
    }
    if (group <= 3) print("     " + std::string(GroupName(group)));
    const std::string dashes = "     " + std::string(62, '-');
    print(dashes);
    print("     " + std::string(GroupColumnHeading(group)));
    print(dashes);
    groupListed_ = true;
}

void ReconReportProgram::closeGroup() {
    // A zero total adds nothing and prints nothing; that covers the call before the first group
    // and items that cancel out, such as 40 and -40.
    if (!rt::amountIsZero(groupTotal_)) {
        reconciled_ += groupTotal_;
        if (writer_->LineNumber + 5 > b_.HandOver.LinesPerPage) newPage();
        print(AtColumn("", InnerColumn, SingleRule));
        print(AtColumn(AtColumn("", InnerColumn, ReportAmount(groupTotal_)), OuterColumn, ReportAmount(groupTotal_)));
        print(AtColumn("", InnerColumn, DoubleRule));
        print("");
    }
    groupTotal_ = 0;
}

bool ReconReportProgram::printBookSide() {
    newPage();
    print("");
    print("");
    print(AtColumn("Balance per Books at " + SlashDate(lastDate_), OuterColumn, ReportAmount(lastBalance_)));
    print("");
    reconciled_ = lastBalance_;

    // The amounts carry their signs, so disbursements are added too: 300 received with -100 and
    // -50 paid out gives 150. Group 4 is left out because its items are listed and added one by
    // one below.
    const double sum = bookTotal_[3] + bookTotal_[1] + bookTotal_[2];
    const std::string indent(12, ' ');
    print(indent + "Add:  Cash Receipts - A/R  " + ReportAmount(bookTotal_[3]));
    print(indent + "Less: Disbursements - A/P  " + ReportAmount(bookTotal_[1]));
    print(AtColumn(indent + "      Disbursements - P/R  " + ReportAmount(bookTotal_[2]), OuterColumn, ReportAmount(sum)));
    print(AtColumn(AtColumn("", BookTotalColumn, SingleRule), OuterColumn, SingleRule));
    print(AtColumn(AtColumn("", BookTotalColumn, ReportAmount(sum)), OuterColumn, ReportAmount(reconciled_ + sum)));
    reconciled_ += sum;
    print(AtColumn("", BookTotalColumn, DoubleRule));

    bool listed = false;
    // Starting at id 4 passes over the interface items, already counted in the totals above.
    std::string key = account_ + "4";
    int status = prog_.PerformFileOperation(ItemSlot, OpGetGreaterOrEqual, key, 3);
    for (; status == frame::StatusOk; status = prog_.PerformFileOperation(ItemSlot, OpGetNext, key, 3)) {
        const std::string record = b_.RecordBuffer[ItemSlot];
        if (record.substr(13, 8) != account_) break;
        if (abortRequested()) return false;
        const records::BankBookItemRecord item(record);
        if (ItemGroup(item.systemId()) != 4 || DatedAfter(record.substr(7, 6), reconDate_) ||
            item.reconciledFlag() == 'Y')
            continue;
        if (!listed) {
            groupHeading(4);
            listed = true;
        }
        if (writer_->LineNumber + 1 > b_.HandOver.LinesPerPage) {
            newPage();
            groupHeading(4);
        }
        // The full book amount is listed here, whatever the bank shows, because this side follows
        // the books.
        print(ItemLine(record.substr(21, 30), record.substr(0, 6), record.substr(7, 6), item.bookAmount()));
        groupTotal_ += item.bookAmount();
    }
    closeGroup();
    print(AtColumn("", OuterColumn, SingleRule));
    print(AtColumn("Reconciled Balance at " + reconSlash_, OuterColumn, ReportAmount(reconciled_)));
    print(AtColumn("", OuterColumn, DoubleRule));
    return true;
}

}  // namespace kr::recon
