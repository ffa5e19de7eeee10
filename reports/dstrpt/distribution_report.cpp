// The distribution to G/L report: start-up, the pass over KRDIST with its
// type and account breaks, the grand total, the recap and the end of the run.
#include "reports/dstrpt/distribution_report.h"

#include "frame/file_status.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/mbf.h"
#include "platform/runtime/values/print_picture.h"
#include "platform/sort/sort_file.h"
#include "reports/dstrpt/slot_files.h"

#include <cmath>

namespace kr::reports {
namespace {

// A blank and 13 places. Detail and total lines are 51 columns of text followed by a debit and a
// credit of this picture: 51 + 14 + 14 = 79, the width set on the writer.
constexpr std::string_view AmountPicture = " ##,###,###.##";
// Account 4-4, document 6, date 2/2/2 and 21 characters of description: 4+1+4+2+6+3+8+2+21 = 51
// columns, so the debit starts in column 52. PrintDistributionDetail must pass its values in this
// order.
constexpr std::string_view DetailPicture = "\\  \\-\\  \\  \\    \\   \\\\/\\\\/\\\\  \\                   \\";
// The text part takes 42 columns here and 46 in the picture with names, so the amounts start in
// column 43 or 47. PrintAccountRecap places its closing rules by these two numbers; change them
// together.
constexpr std::string_view RecapPicture = "                           \\       \\      ##,###,###.##      ##,###,###.##";
constexpr std::string_view RecapPictureWithNames =
    "\\       \\   \\                            \\    ##,###,###.##      ##,###,###.##";
// Printed from column 53, the dashes cover columns 53-65 and 67-79: the 13 places of each amount
// without its leading blank.
constexpr std::string_view PairDashes = "------------- -------------";
constexpr std::string_view PairRule = "============= =============";

// Cuts a longer text as well as padding a shorter one. A record buffer passed through it can be
// taken apart by fixed positions, since substr would throw when a position lies past the end.
std::string fit(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// A distribution's group: its type and its G/L account.
std::string groupKey(const std::string& record) { return record.substr(6, 2) + record.substr(38, 8); }

// `text` from column 3, then the two amounts from column 52.
std::string totalLine(const std::string& text, double debit, double credit) {
    // Text beyond 51 columns is cut so that the amounts keep their columns. Credits are summed as
    // negative numbers and lose their sign here.
    std::string line = fit("  " + text, 51);
    return line + rt::printUsing(AmountPicture, {debit}) + rt::printUsing(AmountPicture, {std::fabs(credit)});
}

// The column counts from 1: 53 gives 52 blanks. It must not be 0, since the count of blanks is
// unsigned.
std::string fromColumn(int column, std::string_view text) {
    return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text);
}

// "1234-5678" of an 8-character account.
std::string accountText(const std::string& account) { return account.substr(0, 4) + "-" + account.substr(4, 4); }

}  // namespace

DistributionReport::DistributionReport(frame::Program& program, ReportProgramExit& exit)
    : program_(program), exit_(exit) {
    writer_ = std::make_unique<frame::ReportWriter>(program_, frame::PageValuesOf(program_.block().HandOver));
    // The exit reads the page number of this writer to choose the next program, so it gets the
    // pointer before anything can leave. The writer stays owned by the report.
    exit_.UseReportWriter(writer_.get());
}

void DistributionReport::Line(const std::string& text) { writer_->PrintLine(text); }

void DistributionReport::SetUpDistributionReport() {
    const frame::ReportHandOver& h = program_.block().HandOver;
    // The AS OF date is kept in two orders. Fields 03, 31 and 24 give "033124", the date of
    // summary transactions, and "240331", which IsSelected compares with.
    asOfMmddyy_ = fit(h.FieldValue[4], 2) + fit(h.FieldValue[5], 2) + fit(h.FieldValue[6], 2);
    asOfYymmdd_ = fit(h.FieldValue[6], 2) + fit(h.FieldValue[4], 2) + fit(h.FieldValue[5], 2);
    recapOnly_ = h.FieldValue[7] == "Y";
    generate_ = h.FieldValue[8] == "Y";

    LoadDistributionTypes();
    writer_->Title = std::string(DistributionReportTitle);
    program_.SetProgramTitle(writer_->Title);
    writer_->Width = 79;
    writer_->HeadingLine[0] = std::string(DistributionColumns);

    ledger_ = std::make_unique<LedgerInterface>(program_, ReadInterfaceOptions(program_), generate_);
    // The count needs the ledger options, so it follows their reading. It comes before the recap
    // file, the history and the ledger files are opened, so a refused run has not begun any of
    // that work.
    if (ledger_->countsInHeader() && CountLedgerTransactions() > MaximumLedgerTransactions)
        Refuse(TooManyTransactionsText);
    // 25 bytes: the account with its dash (9) and two 8-byte amounts, debit and credit.
    program_.OpenDataFile(RecapSlot, "KRDST.TMP", frame::PlainRandomFile, 0, 25);
    history_ = std::make_unique<DistributionHistory>(program_, generate_);
    history_->Prepare();
    ledger_->OpenGeneralLedgerFiles();
    program_.PromptInput(0, 0, "PROCESSING ACCOUNT: ", 0, {0, 1, 0, 1}, "");
}

// Reads the whole type file into memory, so a type break needs no file access. Entry 0 stands for
// a code that is not on file; the types read follow from entry 1.
void DistributionReport::LoadDistributionTypes() {
    types_.assign(1, {"", std::string(InvalidTypeText)});
    std::string key(2, ' ');
    int status = program_.PerformFileOperation(TypeSlot, OpGetFirst, key, 0);
    while (status == frame::StatusOk) {
        const std::string r = fit(program_.block().RecordBuffer[TypeSlot], 40);
        types_.emplace_back(r.substr(0, 2), r.substr(2, 30));
        status = program_.PerformFileOperation(TypeSlot, OpGetNext, key, 0);
    }
}

// Reads by key 1. The breaks compare a record with the last one reported, so they rely on that key
// bringing equal types and accounts together. The recap with its sort and the ledger's closing
// come before the transactions end, so that a failure there can still undo the purge.
void DistributionReport::Run() {
    SetUpDistributionReport();
    BeginPurgeTransactions();
    std::string key(30, ' ');
    int status = program_.PerformFileOperation(DistributionSlot, OpGetFirst, key, 1);
    // End of file on the first read means an empty file. A file whose records are all later than
    // the AS OF date goes on instead and ends with zero totals.
    if (status == frame::StatusEndOfFile) NoRecords();
    while (status == frame::StatusOk) {
        ProcessRecord();
        status = program_.PerformFileOperation(DistributionSlot, OpGetNext, key, 1);
    }
    // The loop stops on any status other than success, and end of file is the one normal end.
    if (status != frame::StatusEndOfFile) program_.AbortOnRecordManagerError(DistributionSlot, OpGetNext, 1, key, status);

    PrintTypeBreak(true);
    PrintDistributionGrandTotal();
    PrintAccountRecap();
    ledger_->CloseOff();
    EndPurgeTransactions();
    writer_->FinishReport();
    exit_.Leave();
}

// A generating run deletes, copies and posts in one transaction per
// directory, so an abort, a sort failure or a fatal status on the way leaves
// KRDIST, KRDISTH and GLTRAN as they were.
void DistributionReport::BeginPurgeTransactions() {
    if (!generate_) return;
    frame::CommonBlock& b = program_.block();
    std::vector<int> slots{DistributionSlot};
    // A second transaction is begun when the run posts straight into GLTRAN and that file lies in
    // another directory than KRDIST; otherwise the first one is enough.
    if (ledger_->directMode() && b.FileDirectory[LedgerTransactionSlot] != b.FileDirectory[DistributionSlot])
        slots.push_back(LedgerTransactionSlot);
    for (const int slot : slots) {
        std::string key(30, ' ');
        program_.PerformFileOperation(slot, frame::OpBeginTransaction, key, 0);
        // Noted after the begin operation has returned, so EndPurgeTransactions ends those that
        // were begun.
        transactionSlots_.push_back(slot);
    }
}

void DistributionReport::EndPurgeTransactions() {
    // Ended in reverse order: with two, the ledger's first and KRDIST's last. A run that does not
    // generate has an empty list and does nothing here.
    for (auto it = transactionSlots_.rbegin(); it != transactionSlots_.rend(); ++it) {
        std::string key(30, ' ');
        program_.PerformFileOperation(*it, frame::OpEndTransaction, key, 0);
    }
    transactionSlots_.clear();
}

// The transactions the run would write: one per selected distribution, or
// one per account group in summary mode.
long DistributionReport::CountLedgerTransactions() {
    const bool summary = ledger_->options().SummaryDetailPosting == "S";
    long count = 0;
    std::string previous;
    std::string key(30, ' ');
    int status = program_.PerformFileOperation(DistributionSlot, OpGetFirst, key, 1);
    while (status == frame::StatusOk) {
        const std::string r = fit(program_.block().RecordBuffer[DistributionSlot], 65);
        if (IsSelected(r)) {
            const std::string group = groupKey(r);
            // In summary mode a change of group counts, not a record: groups A, A, B count 2, in
            // detail mode 3. Records that are not selected leave `previous` alone, as in
            // ProcessRecord, so both passes see the same groups.
            if (!summary || count == 0 || group != previous) ++count;
            previous = group;
        }
        status = program_.PerformFileOperation(DistributionSlot, OpGetNext, key, 1);
    }
    if (status != frame::StatusEndOfFile) program_.AbortOnRecordManagerError(DistributionSlot, OpGetNext, 1, key, status);
    return count;
}

bool DistributionReport::IsSelected(const std::string& record) const {
    const std::string date = record.substr(46, 6);  // MMDDYY
    // Turns MMDDYY into YYMMDD: "123189" becomes "891231". With an AS OF date of "240331" that
    // record is still the earlier one, which a plain text comparison would deny. A record dated on
    // the AS OF date itself is selected.
    return rt::compareYymmdd(date.substr(4, 2) + date.substr(0, 4), asOfYymmdd_) <= 0;
}

[[noreturn]] void DistributionReport::NoRecords() { Refuse(NoDistributionsText); }

[[noreturn]] void DistributionReport::Refuse(std::string_view text) {
    program_.PromptInput(12, 0, text, 0, {0, 1, 0, 1}, "");
    program_.ShowStatusLine(3, "<Esc> = Return to Menu");
    for (;;) {
        // Alerts before each wait for a key. Keys other than Esc go round again, and Leave does
        // not return, so Esc is the way out of the loop.
        program_.AlertUser();
        if (program_.GetKey() == program_.block().KeyEscape) exit_.Leave();
    }
}

void DistributionReport::ProcessRecord() {
    const std::string r = fit(program_.block().RecordBuffer[DistributionSlot], 65);
    // Returns before any state is changed, so a later-dated record neither breaks a group nor gets
    // purged.
    if (!IsSelected(r)) return;
    const std::string date = r.substr(46, 6);
    // Set before the breaks, because PrintTypeBreak takes the code of the new type from it.
    // `previous_` moves on after them, because the totals printed there belong to the old group.
    record_ = r;
    const std::string thisKey = groupKey(r);
    // The first record selected opens the first type and account group.
    if (!started_) {
        previous_ = thisKey;
        PrintTypeBreak(false);
    } else if (thisKey.substr(0, 2) != previous_.substr(0, 2)) {
        PrintTypeBreak(false);
    } else if (thisKey.substr(2) != previous_.substr(2)) {
        PrintAccountTotal();
    }
    previous_ = thisKey;
    // Asked before the record is printed, so the one at which an abort is confirmed is not
    // reported, deleted or posted.
    if (writer_->CheckAbortPrint()) exit_.Leave();
    PrintDistributionDetail();
    history_->PurgeDistributionRecord();
    // In summary mode PrintAccountTotal posts instead, once for each group. The values come from
    // the local copy `r`, not from the file's buffer, which the purge has used by now.
    if (ledger_->options().SummaryDetailPosting != "S") {
        ledger_->WriteGeneralLedgerTransaction(r.substr(38, 8), date, r.substr(0, 6), r.substr(8, 30),
                                               rt::decodeMbfDouble(r.substr(52, 8)));
    }
}

// Closes the type that ends, then opens the type of `record_`; the final call only closes.
// `typeIndex_` keeps pointing at the old type until its totals are done, since a summary posting
// takes its description from there.
void DistributionReport::PrintTypeBreak(bool final) {
    frame::ReportWriter& w = *writer_;
    const int lines = program_.block().HandOver.LinesPerPage;
    // False until a detail has been handled, so the call for the first record prints no totals.
    if (processed_) {
        PrintAccountTotal();
        if (!recapOnly_) {
            if (w.LineNumber + 4 > lines) w.PrintPageHeading();
            const std::string description = frame::Program::TrimText(types_[typeIndex_].second);
            Line(fromColumn(53, PairDashes));
            Line(totalLine("<<< TOTAL " + description + " >>>", typeDebit_, typeCredit_));
            Line(fromColumn(53, PairRule));
            w.LineNumber += 3;
        }
        typeDebit_ = typeCredit_ = 0;
    }
    if (!recapOnly_) {
        // The first call forces a heading whatever the line number is. That includes the final
        // call of a run in which no record was selected.
        if (w.LineNumber + 2 > lines || !started_) {
            started_ = true;
            w.PrintPageHeading();
        }
    } else {
        started_ = true;
    }
    if (final) return;

    const std::string code = record_.substr(6, 2);
    typeIndex_ = 0;
    // Starts at 1 and leaves index 0 when nothing matches, so an unknown code such as "ZZ" is
    // reported under the invalid-type text.
    for (std::size_t i = 1; i < types_.size(); ++i) {
        if (types_[i].first == code) {
            typeIndex_ = i;
            break;
        }
    }
    const std::string description = frame::Program::TrimText(types_[typeIndex_].second);
    program_.PositionCursor(13, 50);
    program_.ShowMessageText(description);
    program_.ShowMessageText(program_.BlankToLineEnd());
    if (!recapOnly_) {
        Line(description);
        Line(std::string(description.size(), '-'));
        w.LineNumber += 2;
    }
    processed_ = false;
}

// Also needed in a recap-only run, which prints nothing here: this method writes the recap record,
// posts the summary transaction and clears the account's sums for the next group.
void DistributionReport::PrintAccountTotal() {
    frame::ReportWriter& w = *writer_;
    const int lines = program_.block().HandOver.LinesPerPage;
    if (!recapOnly_) {
        if (w.LineNumber + 4 > lines) w.PrintPageHeading();
        Line(fromColumn(53, PairDashes));
    }
    const std::string account = previous_.substr(2, 8);
    const std::string text = accountText(account);
    LookUpAccountName(account);
    // Cut to 25 characters so that the closing mark survives: 2 + 9 + 9 + 1 + 25 + 3 = 49 of the
    // 51 columns that totalLine keeps.
    const std::string name = frame::Program::TrimText(accountName_).substr(0, 25);
    if (!recapOnly_) {
        Line(totalLine("<< TOTAL " + text + " " + name + " >>", accountDebit_, accountCredit_));
        Line(fromColumn(53, PairDashes));
        Line("");
        w.LineNumber += 4;
    }
    ++recapCount_;
    // Recap records are numbered from 1, one for each group of type and account. An account used
    // under two types therefore gets two recap lines.
    PutPlainRecord(program_, RecapSlot, recapCount_,
                   text + rt::encodeMbfDouble(accountDebit_) + rt::encodeMbfDouble(accountCredit_));
    if (ledger_->options().SummaryDetailPosting == "S") {
        // Credits are negative, so the sum is the group's net: 125.50 and -30.00 post 95.50, dated
        // with the AS OF date.
        ledger_->WriteGeneralLedgerTransaction(account, asOfMmddyy_, "SUMMRY", types_[typeIndex_].second,
                                               accountDebit_ + accountCredit_);
    }
    accountDebit_ = accountCredit_ = 0;
}

void DistributionReport::LookUpAccountName(const std::string& account) {
    // Without the G/L interface the chart is not read and the name stays at its initial 30 blanks.
    if (ledger_->options().InterfaceToGL != "Y") return;
    std::string key = account;
    const int status = program_.PerformFileOperation(ChartSlot, OpGetEqual, key, 0);
    if (status == frame::StatusOk) {
        accountName_ = fit(program_.block().RecordBuffer[ChartSlot], 38).substr(8, 30);
    } else if (status == frame::StatusKeyNotFound) {
        accountName_ = fit("ACCOUNT NOT ON FILE", 30);
    }
}

void DistributionReport::PrintDistributionDetail() {
    frame::ReportWriter& w = *writer_;
    const double amount = rt::decodeMbfDouble(record_.substr(52, 8));
    if (!recapOnly_) {
        if (w.LineNumber > program_.block().HandOver.LinesPerPage) w.PrintPageHeading();
        const std::string& r = record_;
        std::string line = rt::printUsing(DetailPicture, {r.substr(38, 4), r.substr(42, 4), r.substr(0, 6),
                                                          r.substr(46, 2), r.substr(48, 2), r.substr(50, 2),
                                                          r.substr(8, 21)});
        // The 14 blanks skip the debit column. An amount of 0 is not below zero and prints as a
        // debit; further down it joins the credit sums, where it changes nothing.
        if (amount < 0) line += std::string(14, ' ');
        line += rt::printUsing(AmountPicture, {std::fabs(amount)});
        Line(line);
        w.LineNumber += 1;
    }
    if (amount > 0) {
        accountDebit_ += amount;
        typeDebit_ += amount;
        reportDebit_ += amount;
    } else {
        accountCredit_ += amount;
        typeCredit_ += amount;
        reportCredit_ += amount;
    }
    processed_ = true;
}

void DistributionReport::PrintDistributionGrandTotal() {
    // A recap-only run shows the same two report totals at the foot of the recap.
    if (recapOnly_) return;
    frame::ReportWriter& w = *writer_;
    if (w.LineNumber + 2 > program_.block().HandOver.LinesPerPage) w.PrintPageHeading();
    Line("");
    Line("");
    Line(totalLine("<<<< TOTAL DISTRIBUTION >>>>", reportDebit_, reportCredit_));
    Line(fromColumn(53, PairRule));
    w.LineNumber += 4;
}

void DistributionReport::PrintAccountRecap() {
    frame::ReportWriter& w = *writer_;
    const int lines = program_.block().HandOver.LinesPerPage;
    const bool names = ledger_->options().InterfaceToGL == "Y";
    w.Title += " -RECAP";
    // Sorted before the new column heading is set and printed, so a sort failure leaves without
    // having started the recap page.
    SortRecapFile();
    w.HeadingLine[0] = names ? "ACCOUNT     DESCRIPTION                               DEBIT             CREDIT"
                             : "                           ACCOUNT                DEBIT             CREDIT";
    w.PrintPageHeading();
    for (long n = 1; n <= recapCount_; ++n) {
        const std::string r = fit(GetPlainRecord(program_, SortedRecapSlot, n), 25);
        // Takes the dash out again: "5000-1000" is looked up as "50001000".
        LookUpAccountName(r.substr(0, 4) + r.substr(5, 4));
        if (w.LineNumber > lines) w.PrintPageHeading();
        const double debit = rt::decodeMbfDouble(r.substr(9, 8));
        const double credit = std::fabs(rt::decodeMbfDouble(r.substr(17, 8)));
        Line(names ? rt::printUsing(RecapPictureWithNames, {r.substr(0, 9), accountName_, debit, credit})
                   : rt::printUsing(RecapPicture, {r.substr(0, 9), debit, credit}));
        w.LineNumber += 1;
    }
    if (w.LineNumber + 3 > lines) w.PrintPageHeading();
    const int column = names ? 47 : 43;
    Line(fromColumn(column, "-------------      -------------"));
    // These are the sums of the detail pass, not a sum over the recap records read here.
    Line(fromColumn(column, rt::printUsing("##,###,###.##      ##,###,###.##", {reportDebit_, std::fabs(reportCredit_)})));
    Line(fromColumn(column, "=============      ============="));
    w.LineNumber += 3;
}

void DistributionReport::SortRecapFile() {
    frame::CommonBlock& b = program_.block();
    program_.ShowStatusLine(1, program_.Message);
    program_.PositionCursor(25, 1);
    program_.UseReverseColours();
    program_.ShowMessageText("SORTING RECAP");
    program_.UseNormalColours();

    // The end marker takes the record after the last total and fills all 25 bytes like the others.
    // With no totals it is record 1.
    PutPlainRecord(program_, RecapSlot, recapCount_ + 1, std::string(1, '\x1a') + std::string(24, ' '));
    // Sorts on the first 9 bytes, the account with its dash. The record length and the directory
    // are taken while the slot is still open; the directory is needed again to open the sorted
    // file.
    const std::string command = "S(1,9,C,A) R(" + std::to_string(b.RecordLength[RecapSlot]) + ") F(FE)";
    const std::string directory = b.FileDirectory[RecapSlot];
    const std::string drive = directory.substr(0, 2);
    const std::string input = drive + "KRDST.TMP ";
    const std::string output = drive + "APDSTSRT.TMP ";
    // The sort takes the host paths of the two files of the work directory.
    const std::string inputHost = rt::dos().fs.resolve(directory + "\\KRDST.TMP").host;
    const std::string outputHost = rt::dos().fs.resolve(directory + "\\APDSTSRT.TMP").host;
    // Closed first, because the sort opens the file by its host path, outside the program's slots.
    program_.CloseDataFile(RecapSlot);
    const int status = sortpkg::sortFile(inputHost, outputHost, command, 0);
    // The texts made of drive and file name serve this error report alone; the sort itself was
    // given the host paths.
    if (status != sortpkg::kSortOk) {
        b.StatusText[0] = "Sort Error";
        program_.AbortOnRecordManagerError(RecapSlot, 0, status, input + " " + output + " " + command, 0);
    }
    OpenInDirectory(program_, SortedRecapSlot, "APDSTSRT.TMP", frame::PlainRandomFile, directory, 25);
}

}  // namespace kr::reports
