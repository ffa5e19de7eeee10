// Listing 5: the bank-book items of KRRECON with their book and bank amounts
// and reconciled flag, the "TOTALS--->" line, and the totals per source
// system "PER BOOKS" and "PER BANK" for each cash account (sequences 2 to 4)
// and for the whole report.
#include "reports/lists/file_listing.h"

#include "frame/numeric_helpers.h"
#include "platform/runtime/values/mbf.h"
#include "platform/runtime/values/print_picture.h"
#include "reports/lists/listing_range.h"

#include <cmath>

namespace kr::lists {
namespace {

// These numbers index the totals arrays and GroupPictures, and the loop in
// PrintReconciliationBlock runs from Deposits to Manual, so Miscellaneous has to stay last.
constexpr int Deposits = 0, Payables = 1, Payroll = 2, Manual = 3, Miscellaneous = 4;

// Ids do not follow group order: "3" gives group 0 and "1" gives group 1. An id outside "1" to
// "4", such as "7", falls into Miscellaneous, so no amount is lost from the totals.
int SystemGroup(std::string_view id) {
    if (id == "3") return Deposits;
    if (id == "1") return Payables;
    if (id == "2") return Payroll;
    if (id == "4") return Manual;
    return Miscellaneous;
}

// Indexed by group number, so the order must match the constants above.
constexpr const char* GroupPictures[] = {
    "DEPOSITS     : ##,###,###,###.##", "A/P DISBURSED: ##,###,###,###.##", "P/R DISBURSED: ##,###,###,###.##",
    "MANUAL ENTRY : ##,###,###,###.##", "MISC.  ENTRY : ##,###,###,###.##"};

}  // namespace

void FileListing::StartReconciliationListing() {
    // The slot must be set here because the first read and Record() both depend on it.
    listedSlot_ = BankBookSlot;
    writer_.Width = 132;
    if (h_.SequenceNumber <= 1) {
        heading_ = "DOC NO.   SYSTEM ID.    DATE       CASH-ACCT     DESCRIPTION                           BOOK AMOUNT    "
                   "     BANK AMOUNT   RECONCILED";
        // Sequence 1 does not test range 2, so the subtitle stays empty and the page heading
        // leaves it out.
        return;
    }
    heading_ = "             DOC NO.   SYSTEM ID.     DATE        DESCRIPTION                          BOOK AMOUNT      "
               "   BANK AMOUNT   RECONCILED";
    const char* label = h_.SequenceNumber == 2 ? "FROM DATE: " : h_.SequenceNumber == 3 ? "FROM DOC NO.: " : "FROM SYSTEM ID.: ";
    // Uses the range-2 texts that RunFileListing fills before StartListing. Bounds "1" and "1" in
    // sequence 4 give "FROM SYSTEM ID.: 1  THRU: 1".
    subtitle_ = label + range2FromText_ + "  THRU: " + range2ToText_;
    subtitleOwnLine_ = false;
}

std::string FileListing::DescribeSystemId(std::string_view id) const {
    const frame::CommonBlock& b = program_.block();
    for (int i = 1; i <= b.SourceSystemCount && i <= 4; ++i) {
        const auto& s = b.SourceSystem[static_cast<std::size_t>(i)];
        if (s[1] == id) return std::string(id) + " - " + s[2];
    }
    return std::string(id) + " - ???";
}

// Adds to the report and cash-account levels together, so the account sums can be cleared after
// printing without touching the report sums.
void FileListing::AccumulateBySystem(std::string_view id, double book, double bank) {
    const auto g = static_cast<std::size_t>(SystemGroup(id));
    for (std::size_t level = 1; level <= 2; ++level) {
        bookTotal_[level][g] = frame::RoundToPrecision(bookTotal_[level][g] + book, 100);
        bankTotal_[level][g] = frame::RoundToPrecision(bankTotal_[level][g] + bank, 100);
        itemCount_[level] += 1;
    }
}

void FileListing::PrintReconciliationLine() {
    range1Result_ = TestRange(1);
    // The result is stored before returning because RunFileListing ends its loop on PastRange. The
    // range-2 result is not stored: a record outside range 2 is skipped and reading goes on.
    if (range1Result_ != InRange) return;
    if (h_.SequenceNumber > 1 && TestRange(2) != InRange) return;
    std::string r = Record();
    // Pads a short record so that the fixed offsets up to the reconciled flag at 67 exist.
    if (r.size() < 68) r.resize(68, ' ');
    const std::string id = r.substr(6, 1);
    const double book = rt::decodeMbfDouble(std::string_view(r).substr(51, 8));
    const double bank = rt::decodeMbfDouble(std::string_view(r).substr(59, 8));
    if (h_.SequenceNumber <= 1) {
        PageCheck(1);
        Text(rt::printUsing("\\    \\     \\     \\    \\\\/\\\\/\\\\     \\  \\-\\  \\     \\                            \\  "
                            "##,###,###,###.##   ##,###,###,###.##        ! ",
                            {r.substr(0, 6), DescribeSystemId(id), r.substr(7, 2), r.substr(9, 2), r.substr(11, 2),
                             r.substr(13, 4), r.substr(17, 4), r.substr(21, 30), book, bank, r.substr(67, 1)}));
    } else {
        PrintCashAccountBreak();
    }
    // An item whose bank amount differs from its book amount is marked; one
    // whose bank amount is still 0 is not.
    if (std::fabs(bank - book) >= 0.005 && std::fabs(bank) > 0.005) {
        Line("*");
        differenceMarked_ = true;
    } else {
        Line("");
    }
    // Reached by printed items alone, so the totals and counts agree with the lines.
    AccumulateBySystem(id, book, bank);
    writer_.LineNumber += 1;
    runningBook_ = frame::RoundToPrecision(runningBook_ + book, 100);
    runningBank_ = frame::RoundToPrecision(runningBank_ + bank, 100);
}

void FileListing::PrintReconciliationTotals(int level) {
    // The count is a double, so "below 0.005" stands for zero.
    if (itemCount_[static_cast<std::size_t>(level)] < 0.005) {
        Line("NO RECORDS");
        writer_.LineNumber += 1;
        return;
    }
    PrintReconciliationGrandTotals();
    // At the end of the report the level-2 sums still hold the last cash account, so they print
    // before the report block.
    if (level == 1 && h_.SequenceNumber > 1) PrintReconciliationBlock(2);
    PrintReconciliationBlock(level);
}

void FileListing::PrintReconciliationGrandTotals() {
    PageCheck(3);
    PrintAt(82, "-----------------   -----------------");
    // The 12 characters of "TOTALS--->  " from column 70 put the first amount in column 82, under
    // its rule.
    PrintAt(70, rt::printUsing("TOTALS--->  ##,###,###,###.##   ##,###,###,###.##", {runningBook_, runningBank_}));
    PrintAt(82, "=================   =================");
    writer_.LineNumber += 3;
    runningBook_ = 0;
    runningBank_ = 0;
}

void FileListing::PrintReconciliationBlock(int level) {
    const auto k = static_cast<std::size_t>(level);
    // Eight lines cover a blank line, the report heading, the side's title, four groups and a
    // possible MISC. line.
    PageCheck(8);
    if (level == 2) {
        Line("CASH ACCOUNT TOTALS:");
        writer_.LineNumber += 1;
    } else {
        Line("");
        Line("REPORT TOTALS:");
        writer_.LineNumber += 2;
    }
    auto side = [&](const char* title, const std::array<double, 5>& totals) {
        PrintAt(5, title);
        for (int g = Deposits; g <= Manual; ++g)
            PrintAt(10, rt::printUsing(GroupPictures[g], {totals[static_cast<std::size_t>(g)]}));
        // The four named groups print even at zero; this one needs an amount. Its line is counted
        // here because the callers add just the fixed lines.
        if (std::fabs(totals[Miscellaneous]) > 0.005) {
            PrintAt(10, rt::printUsing(GroupPictures[Miscellaneous], {totals[Miscellaneous]}));
            writer_.LineNumber += 1;
        }
    };
    side("PER BOOKS:", bookTotal_[k]);
    writer_.LineNumber += 5;
    PageCheck(7);
    side("PER BANK:", bankTotal_[k]);
    PrintAt(10, "LISTED       :   " + rt::printUsing("###,###,###,###", {itemCount_[k]}));
    writer_.LineNumber += 6;
    if (differenceMarked_) {
        Line("* = Bank amount does not equal book amount");
        writer_.LineNumber += 1;
    }
    // Clears this level alone, so the next cash account starts from zero while the report sums go
    // on.
    bookTotal_[k] = {};
    bankTotal_[k] = {};
    itemCount_[k] = 0;
}

}  // namespace kr::lists
