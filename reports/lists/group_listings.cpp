// Listings 3 and 4: the manual transactions of KRTRAN and the distributions
// of KRDIST, one line per record, grouped by cash account (listing 3) or by
// distribution type (listing 4) with group totals when a second sequence was
// chosen; listing 4 by document number shows each document's amount on its
// last line.
#include "reports/lists/file_listing.h"

#include "frame/numeric_helpers.h"
#include "platform/runtime/values/mbf.h"
#include "platform/runtime/values/print_picture.h"
#include "reports/lists/listing_range.h"

namespace kr::lists {
namespace {

// Prints a line for each record that passes the range tests, with group headings and totals when
// the grouping field changes. A Start method has to set the slot, width, headings and columns
// before the matching Print method handles records. That Print method tests the ranges, lets the
// break routine close the previous group, and only then adds the record's amount to the running
// totals the methods share. Records are padded with blanks up front so that the fixed-position
// substr calls cannot run past the end; a longer record stays whole.
std::string padded(const std::string& record, std::size_t length) {
    std::string r = record;
    if (r.size() < length) r.resize(length, ' ');
    return r;
}

}  // namespace

// ---- listing 3: manual transactions ----

void FileListing::StartTransactionListing() {
    listedSlot_ = TransactionSlot;
    writer_.Width = 79;
    // Sequence 1 has no second range and no groups, so it returns before the subtitle and the
    // total columns are set.
    if (h_.SequenceNumber == 1) {
        heading_ = "DOC #    DATE   DTYP  DESCRIPTION                    CASH-ACCT         AMOUNT";
        return;
    }
    subtitle_ = (h_.SequenceNumber == 2 ? "FROM DATE: " : "FROM DOC NO.: ") + range2FromText_ + "  THRU: " + range2ToText_;
    subtitleOwnLine_ = true;
    dashColumn_ = 63;
    totalsColumn_ = 51;
    heading_ = "            DOC #     DATE   TYP  DESCRIPTION                            AMOUNT";
}

void FileListing::PrintTransactionLine() {
    // The answer for range 1 is kept in a member, while range 2 is only tested: any miss there
    // skips just this record, whether it lies below or above the range.
    range1Result_ = TestRange(1);
    if (range1Result_ != InRange) return;
    if (h_.SequenceNumber > 1 && TestRange(2) != InRange) return;
    const std::string r = padded(Record(), 60);
    // The amount is the eight bytes at offset 52 in Microsoft Binary Format, which has to be
    // decoded and cannot be read as a native double.
    const double amount = rt::decodeMbfDouble(std::string_view(r).substr(52, 8));
    if (h_.SequenceNumber == 1) {
        PageCheck(1);
        Line(rt::printUsing(
            "\\    \\ \\\\/\\\\/\\\\  \\\\   \\                            \\ \\  \\-\\  \\ ###########.##",
            {r.substr(0, 6), r.substr(6, 2), r.substr(8, 2), r.substr(10, 2), r.substr(12, 2), r.substr(14, 30),
             r.substr(44, 4), r.substr(48, 4), amount}));
    } else {
        // This must run before the additions below: on a change of account it prints and clears
        // the old group's total, which must not yet contain this record's amount.
        PrintCashAccountBreak();
    }
    writer_.LineNumber += 1;
    recordCount_ += 1;
    // Rounding to hundredths after each addition keeps binary fractions from building up over a
    // long listing, so the totals agree with the two-decimal amounts printed.
    amountTotal_ = frame::RoundToPrecision(amountTotal_ + amount, 100);
    groupTotal_ = frame::RoundToPrecision(groupTotal_ + amount, 100);
    groupCount_ += 1;
}

// The cash-account group heading of listings 3 and 5, then the record's line.
void FileListing::PrintCashAccountBreak() {
    // Padded to 68 because listing 5 reads its last character at offset 67; listing 3 needs only
    // 60.
    const std::string r = padded(Record(), 68);
    const bool reconciliation = h_.ListingType == 5;
    const std::string account = reconciliation ? r.substr(13, 8) : r.substr(44, 8);
    // A group ends when the account differs from the previous one, so the records have to arrive
    // in account order, or an account would get several headings and partial totals. The separate
    // flag gives the very first account its heading whatever lastGroup_ holds.
    if (!firstGroupSeen_ || account != lastGroup_) {
        lastGroup_ = account;
        if (!firstGroupSeen_) {
            firstGroupSeen_ = true;
        } else {
            if (reconciliation) PrintReconciliationTotals(2);
            else PrintGroupTotals();
            Line("");
            Line("");
            writer_.LineNumber += 2;
        }
        const std::string description = CashAccountDescription(account);
        PageCheck(3);
        Line("CASH ACCOUNT: " + rt::printUsing("\\  \\-\\  \\   \\                            \\",
                                               {account.substr(0, 4), account.substr(4, 4), description}));
        // The heading counts itself here; the record's own line is counted by the caller, as
        // PrintTransactionLine does after this returns.
        writer_.LineNumber += 1;
    }
    PageCheck(1);
    if (reconciliation) {
        // Text leaves the output line open after the trailing blank, whereas listing 3 below
        // finishes its line with Line.
        Text(rt::printUsing("             \\    \\     \\     \\     \\\\/\\\\/\\\\      \\                            \\ "
                            "##,###,###,###.##   ##,###,###,###.##        ! ",
                            {r.substr(0, 6), DescribeSystemId(r.substr(6, 1)), r.substr(7, 2), r.substr(9, 2),
                             r.substr(11, 2), r.substr(21, 30), rt::decodeMbfDouble(std::string_view(r).substr(51, 8)),
                             rt::decodeMbfDouble(std::string_view(r).substr(59, 8)), r.substr(67, 1)}));
        return;
    }
    Line(rt::printUsing("            \\    \\  \\\\/\\\\/\\\\  \\\\  \\                            \\ ###########.##",
                        {r.substr(0, 6), r.substr(6, 2), r.substr(8, 2), r.substr(10, 2), r.substr(12, 2),
                         r.substr(14, 30), rt::decodeMbfDouble(std::string_view(r).substr(52, 8))}));
}

void FileListing::PrintGroupTotals() {
    PageCheck(4);
    PrintAt(dashColumn_, "-----------------");
    std::string listed = "LISTED: " + rt::printUsing("###########", {groupCount_});
    // Padding to one less than totalsColumn_ makes the label start in that column. The label is 12
    // characters long, so in listing 3 the amount starts at 51 + 12 = 63, and in listing 4 at 79 +
    // 12 = 91, which is dashColumn_ in both cases. The columns must be changed together.
    listed.resize(static_cast<std::size_t>(totalsColumn_ - 1), ' ');
    Line(listed + "TOTALS--->  " + rt::printUsing("##,###,###,###.##", {groupTotal_}));
    PrintAt(dashColumn_, "=================");
    Line("");
    writer_.LineNumber += 4;
    // Cleared here so that the next group starts from zero; amountTotal_ and recordCount_ run on
    // over the whole listing.
    groupTotal_ = 0;
    groupCount_ = 0;
}

// ---- listing 4: distribution to G/L ----

void FileListing::StartDistributionListing() {
    listedSlot_ = DistributionSlot;
    writer_.Width = 132;
    dashColumn_ = 91;
    totalsColumn_ = 79;
    // By document number the heading has two extra columns at the right, DOC AMT and DOC #, which
    // PrintDocumentTotal fills on a document's last line.
    if (h_.SequenceNumber == 1) {
        heading_ = "DOC #  DISTRIBUTION TYPE                   DESCRIPTION                     CASH-ACCT    DATE          "
                   "AMOUNT        DOC AMT    DOC #";
        return;
    }
    subtitle_ = "FROM ACCT: " + range2FromText_ + "  THRU: " + range2ToText_;
    subtitleOwnLine_ = true;
    heading_ = "                DOC NO.       CASH-ACCT     DESCRIPTION                           DATE               "
               "AMOUNT";
}

void FileListing::PrintDistributionLine() {
    range1Result_ = TestRange(1);
    if (range1Result_ != InRange) return;
    if (h_.SequenceNumber > 1 && TestRange(2) != InRange) return;
    const std::string r = padded(Record(), 65);
    const double amount = rt::decodeMbfDouble(std::string_view(r).substr(52, 8));
    if (h_.SequenceNumber == 1) {
        // The previous record's line is still open and must be ended before this record prints.
        // Coming after the range tests, the call compares the previous document only with a record
        // that will itself be listed.
        PrintDocumentTotal();
        const std::string typeDescription = DistributionTypeDescription(r.substr(6, 2));
        PageCheck(1);
        // Left open with Text, because whether this is the document's last line is known only when
        // the next listed record arrives or finalFlag_ is set.
        Text(rt::printUsing("\\    \\ \\\\-\\                              \\ \\                             \\ \\  \\-\\  \\ "
                            "\\\\/\\\\/\\\\ ##,####,###.##",
                            {r.substr(0, 6), r.substr(6, 2), typeDescription, r.substr(8, 30), r.substr(38, 4),
                             r.substr(42, 4), r.substr(46, 2), r.substr(48, 2), r.substr(50, 2), amount}));
        // Kept for PrintDocumentTotal, which runs when Record() has already moved on to another
        // record.
        lastDocument_ = r.substr(0, 6);
        lastLineAmount_ = amount;
    } else {
        // As in listing 3, the old group's totals must be printed before this amount is added.
        PrintDistributionTypeBreak();
    }
    writer_.LineNumber += 1;
    recordCount_ += 1;
    groupCount_ += 1;
    linePrinted_ = true;
    amountTotal_ = frame::RoundToPrecision(amountTotal_ + amount, 100);
    groupTotal_ = frame::RoundToPrecision(groupTotal_ + amount, 100);
}

// Ends the line left open by listing 4 by document number: the document's
// amount, the sum of all its lines, stands on its last line.
void FileListing::PrintDocumentTotal() {
    if (!linePrinted_) return;
    const std::string r = padded(Record(), 6);
    // For document 000123 with lines of 40.00 and 60.00, the second record ends the first line
    // blank and stores 40.00. The next document, or finalFlag_ at the end, adds the 60.00 and
    // prints 100.00 on the second line.
    if (finalFlag_ || r.substr(0, 6) != lastDocument_) {
        documentAmount_ = frame::RoundToPrecision(documentAmount_ + lastLineAmount_, 100);
        Line(rt::printUsing(" ###,###,###.##   \\    \\", {documentAmount_, lastDocument_}));
        documentAmount_ = 0;
    } else {
        Line("");
        documentAmount_ = frame::RoundToPrecision(documentAmount_ + lastLineAmount_, 100);
    }
    // Clearing the flag keeps a second call from ending the same line again and adding its amount
    // twice.
    linePrinted_ = false;
}

void FileListing::PrintDistributionTypeBreak() {
    const std::string r = padded(Record(), 65);
    const std::string type = r.substr(6, 2);
    if (!firstGroupSeen_ || type != lastGroup_) {
        // The totals belong to the type just finished, so they come before the new heading; the
        // first group has nothing to close.
        if (!firstGroupSeen_) firstGroupSeen_ = true;
        else PrintGroupTotals();
        const std::string description = DistributionTypeDescription(type);
        lastGroup_ = type;
        PageCheck(1);
        Line("DISTRIBUTION TYPE: " + rt::printUsing("\\\\-\\                            \\", {type, description}));
        writer_.LineNumber += 1;
    }
    PageCheck(1);
    Line(rt::printUsing("                \\    \\        \\  \\-\\  \\     \\                             \\     "
                        "\\\\/\\\\/\\\\  ##,###,###,###.##",
                        {r.substr(0, 6), r.substr(38, 4), r.substr(42, 4), r.substr(8, 30), r.substr(46, 2),
                         r.substr(48, 2), r.substr(50, 2), rt::decodeMbfDouble(std::string_view(r).substr(52, 8))}));
}

}  // namespace kr::lists
