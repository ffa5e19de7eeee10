// The cash balance report: the pass over the sorted work file with the
// detail lines, account totals and summary pages.
#include "reports/cashbal/cash_balance_report.h"

#include "frame/file_status.h"
#include "frame/runtime_error.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/values/mbf.h"
#include "platform/runtime/values/print_picture.h"
#include "platform/recman/operations.h"

#include <cmath>

namespace kr::reports {
namespace {

constexpr int AccountSlot = 2;
constexpr int OpGetEqual = recman::kOpGetEqual;
// The pictures are 18 and 21 characters wide, blanks included (4 + 12 + 2 and 4 + 17). The columns
// and rules below are laid out on these widths.
constexpr std::string_view P18 = "    #,###,###.##  ";
constexpr std::string_view P21 = "    ##,###,###,###.##";

std::string Amount18(double value) { return rt::printUsing(P18, {value}); }
std::string Amount21(double value) { return rt::printUsing(P21, {value}); }

// `text` from `column` (from 1), or right after what the line holds.
void PutAt(std::string& line, int column, std::string_view text) {
    // Pads but never cuts: column 57 on a line of 54 characters adds two blanks, while a line
    // already longer than 56 pushes the text to the right.
    if (line.size() < static_cast<std::size_t>(column - 1)) line.resize(static_cast<std::size_t>(column - 1), ' ');
    line += text;
}

std::string At(std::string line, int column, std::string_view text) {
    PutAt(line, column, text);
    return line;
}

std::string SlashDate(std::string_view mmddyy) {
    std::string d(mmddyy);
    // Six characters keep the substr calls in range for a short date. 031524 gives 03/15/24.
    d.resize(6, ' ');
    return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
}

}  // namespace

// Amounts are signed; zero or below goes to credit. One of the four categories takes each amount:
// -250 of kind 1 with flag N lowers running, credit and payables by 250 each.
void CashAccountTotals::Add(const CashWorkItem& item) {
    running += item.amount;
    if (item.amount > 0)
        debit += item.amount;
    else
        credit += item.amount;
    // A bank-book item of a system id other than the four counts with the
    // adjustments, so that the summary adds up to the running balance.
    if (item.kind == '0') receipts += item.amount;
    else if (item.kind == '1' && item.payrollFlag == 'Y') payroll += item.amount;
    else if (item.kind == '1' && item.payrollFlag == 'N') payables += item.amount;
    else adjustments += item.amount;
}

CashBalanceReport::CashBalanceReport(frame::Program& program, frame::ReportWriter& writer)
    : p_(program), w_(writer) {}

// Returns the slot's shared record buffer, so the text holds only until the next read; Print
// unpacks it at once. A failed read ends the report by throwing.
const std::string& CashBalanceReport::ReadWorkRecord(long number) {
    std::string& record = p_.block().RecordBuffer[CashWorkSlot];
    const int error = rt::dos().files.getRecord(CashWorkSlot, number, record);
    if (error != 0)
        throw frame::RuntimeError(error, "GET " + std::to_string(CashWorkSlot));
    record.resize(CashWorkRecordLength, ' ');
    return record;
}

// Walks the records once and breaks on the account, so the file must be sorted by account and then
// by date. Without D in the hand-over only the summary pages come out, but the items are still
// added up.
bool CashBalanceReport::Print() {
    frame::CommonBlock& b = p_.block();
    const frame::ReportHandOver& h = b.HandOver;
    detail_ = h.FieldValue[11] == "D";
    asOf_ = h.FieldValue[8] + "/" + h.FieldValue[9] + "/" + h.FieldValue[10];
    p_.SetProgramTitle("CASH BALANCE REPORT");
    w_.Title = p_.ProgramTitle();
    w_.Width = 132;
    p_.OpenDataFile(CashWorkSlot, CashWorkOutput, frame::PlainRandomFile, 0, CashWorkRecordLength);
    p_.ShowStatusLine(2, p_.Message);

    const long count = std::lround(h.FieldNumber[50]);
    CashWorkItem item;
    for (long n = 1; n <= count; ++n) {
        if (w_.CheckAbortPrint()) return false;
        UnpackCashWorkRecord(ReadWorkRecord(n), item);
        // PrintDetailLine leaves its line open. It has to be ended here, before totals, a heading
        // or the next item is printed.
        if (detail_) EndWaitingLine(item);
        if (item.account != previousAccount_) {
            if (accountBegun_) {
                if (detail_) PrintAccountTotals();
                // totals_ still holds the finished account; BeginAccount overwrites it, so this
                // order must stay.
                PrintSummaryPage();
            }
            BeginAccount(item.account);
        } else if (detail_ && w_.LineNumber + 1 > h.LinesPerPage) {
            w_.PrintPageHeading();
        }
        previousAccount_ = item.account;
        previousDay_ = item.day;
        if (item.opening()) {
            // The opening record is neither added nor printed. The emptied day makes
            // EndWaitingLine print a line of three blanks before the first item of a detail run.
            previousDay_.clear();
            continue;
        }
        totals_.Add(item);
        if (detail_) PrintDetailLine(item);
    }
    // No later record closes the last account, so it is closed here. With a count of zero no
    // account was begun and this is skipped.
    if (accountBegun_) {
        if (detail_) {
            w_.PrintLine("   " + previousDay_);
            w_.LineNumber += 1;
            PrintAccountTotals();
        }
        PrintSummaryPage();
    }
    w_.FinishReport();
    return true;
}

// Here item is the record about to be handled, and the previous account and day belong to the line
// still open. The account is compared too, since two accounts can meet on the same day.
void CashBalanceReport::EndWaitingLine(const CashWorkItem& item) {
    // The line of the last item of a day ends with the day.
    if (item.account == previousAccount_ && item.day == previousDay_) {
        w_.PrintLine("");
        w_.LineNumber += 1;
    } else if (accountBegun_) {
        w_.PrintLine("   " + previousDay_);
        w_.LineNumber += 1;
    }
}

void CashBalanceReport::BeginAccount(const std::string& account) {
    // Read first, because the heading needs the title and the reconciled line the date and
    // balance.
    ReadCashAccountForReport(account);
    if (detail_) {
        w_.HeadingLine = {std::string(CashDetailHeading), "", ""};
        w_.CentredText = totals_.title;
        w_.PrintPageHeading();
        w_.PrintLine("");
        w_.PrintLine(At(At("", 5, "<<< Reconciled CASH as of " + totals_.reconciledDate + " >>>"), 104,
                        Amount21(totals_.reconciled)));
        w_.LineNumber += 2;
    }
    // Running starts from the reconciled balance: with 1,000 reconciled, a first item of -100
    // shows 900.
    totals_.running = totals_.reconciled;
    totals_.debit = totals_.credit = 0;
    totals_.receipts = totals_.payables = totals_.payroll = totals_.adjustments = 0;
    accountBegun_ = true;
}

void CashBalanceReport::ReadCashAccountForReport(const std::string& account) {
    frame::CommonBlock& b = p_.block();
    // Defaults go in before the lookup, so any status but OK leaves this title, an empty date and
    // a zero balance, and the report goes on.
    totals_.title = std::string(AccountNotFoundTitle);
    totals_.reconciledDate.clear();
    totals_.reconciled = 0;
    std::string key = account;
    if (p_.PerformFileOperation(AccountSlot, OpGetEqual, key, 0) != frame::StatusOk) return;
    std::string record = b.RecordBuffer[AccountSlot];
    // Padded so that the fixed fields can be cut from a short record. The balance is eight bytes
    // of Microsoft Binary Format at offset 44.
    record.resize(55, ' ');
    totals_.title = frame::Program::TrimText(record.substr(8, 30));
    totals_.reconciledDate = SlashDate(record.substr(38, 6));
    totals_.reconciled = rt::decodeMbfDouble(record.substr(44, 8));
}

// Print adds the item to totals_ first, so the balance shown includes it. A debit takes columns 57
// to 74, a credit 84 to 101 without its sign, the balance 104 to 124.
void CashBalanceReport::PrintDetailLine(const CashWorkItem& item) {
    std::string line;
    line.reserve(132);
    line.append(item.mm).append("/").append(item.dd).append("/").append(item.yy).append("   ");
    line.append(item.description).append("   ").append(item.document).append(4, ' ');
    if (item.amount > 0) {
        PutAt(line, 57, Amount18(item.amount));
        line.append(6, ' ');
    } else {
        PutAt(line, 84, Amount18(std::fabs(item.amount)));
    }
    PutAt(line, 104, Amount21(totals_.running));
    // No line end yet: three blanks and the day may still follow, 8 characters that fill the width
    // of 132.
    w_.PrintText(line);
}

void CashBalanceReport::PrintAccountTotals() {
    const frame::ReportHandOver& h = p_.block().HandOver;
    // Keeps the four lines of the totals together on one page.
    if (w_.LineNumber + 4 > h.LinesPerPage) w_.PrintPageHeading();
    const std::string dashes(21, '-'), equals(21, '=');
    const std::string gap(4, ' ');
    w_.PrintLine("");
    // The rules start at columns 54, 79 and 104, the last one in line with the running balance
    // above.
    w_.PrintLine(At("", 54, dashes + gap + dashes + gap + dashes));
    w_.PrintLine(At(At("", 5, "TOTALS AS OF ---->>  " + asOf_), 54,
                    Amount21(totals_.debit) + gap + Amount21(std::fabs(totals_.credit)) + gap +
                        Amount21(totals_.running)));
    w_.PrintLine(At("", 54, equals + gap + equals + gap + equals));
    w_.LineNumber += 4;
}

void CashBalanceReport::PrintSummaryPage() {
    w_.HeadingLine = {"", "", ""};
    w_.CentredText = totals_.title + " - SUMMARY";
    w_.PrintPageHeading();
    w_.PrintLine(" ");
    w_.PrintLine(" ");
    w_.PrintLine(At(At("", 15, "RECONCILED BALANCE at " + totals_.reconciledDate), 76, "$" + Amount21(totals_.reconciled)));
    for (int i = 0; i < 3; ++i) w_.PrintLine(" ");
    w_.PrintLine(At(At("", 25, "Cash receipts"), 54, "$" + Amount21(totals_.receipts)));
    w_.PrintLine(At(At("", 25, "Cash disbursements - A/P"), 55, Amount21(totals_.payables)));
    w_.PrintLine(At(At("", 25, "Cash disbursements - P/R"), 55, Amount21(totals_.payroll)));
    w_.PrintLine(At(At("", 25, "Miscellaneous Adjustments"), 55, Amount21(totals_.adjustments)));
    w_.PrintLine(At("", 55, std::string(21, '-') + " " + std::string(21, '-')));
    // The categories keep their signs, so disbursements are added, not subtracted. Apart from
    // rounding this equals the final running balance.
    const double balance =
        totals_.reconciled + totals_.receipts + totals_.payables + totals_.payroll + totals_.adjustments;
    w_.PrintLine(At(At("", 15, "CASH BALANCE at " + asOf_), 76, "$" + Amount21(balance)));
    w_.PrintLine(At("", 77, std::string(21, '=')));
    // Counts the 13 lines printed above, the three from the loop included.
    w_.LineNumber += 13;
}

}  // namespace kr::reports
