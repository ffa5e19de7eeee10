// Tests of the reconciliation lines: the entry line of an item and the item
// recorded back from it, the report's item line and amounts, and the date
// test across the century.
#include "maint/records/bank_book_item_record.h"
#include "platform/runtime/values/mbf.h"
#include "recon/entry_line.h"
#include "recon/recon_values.h"
#include "recon/report_lines.h"

#include <gtest/gtest.h>

namespace kr::recon {
namespace {

// Builds a stored item of 75 characters: document (6), system id (1), date MMDDYY (6), account
// (8), description (30), the book and bank amounts as 8-byte MBF numbers at offsets 51 and 59, the
// flag at 67 and seven blanks. The tests below cut records at these offsets, so the widths must
// stay.
std::string Item(double book, double bank, const std::string& description = "THIRTY CHARACTER DESCRIPTION!!") {
    std::string d = description;
    d.resize(30, ' ');
    return "0001014031524" + std::string("10000001") + d + rt::encodeMbfDouble(book) + rt::encodeMbfDouble(bank) +
           "Y" + std::string(7, ' ');
}

// The description is split: its first 27 characters stand at 17, the last three ("N!!") at 66,
// behind both amounts. The final check shows that text in the bank field alone, from 55 on, leaves
// a line blank.
TEST(EntryLine, HoldsTheItemAtItsLinePositions) {
    const std::string line = EntryLine(Item(12.5, 0), "K/R", "12.5", "");
    ASSERT_EQ(line.size(), 70u);
    EXPECT_EQ(line.substr(0, 6), "000101");
    EXPECT_EQ(line.substr(6, 3), "K/R");
    EXPECT_EQ(line.substr(9, 8), "03/15/24");
    EXPECT_EQ(line.substr(17, 27), "THIRTY CHARACTER DESCRIPTIO");
    EXPECT_EQ(line.substr(44, 11), "12.5       ");
    EXPECT_EQ(line.substr(55, 11), std::string(11, ' '));
    EXPECT_EQ(line.substr(66, 3), "N!!");
    EXPECT_EQ(line[69], 'Y');
    EXPECT_FALSE(IsBlankEntryLine(line));
    EXPECT_TRUE(IsBlankEntryLine(std::string(55, ' ') + "12"));
}

TEST(RecordedItem, TakesTheKeyedBankAmountAndKeepsEverythingElse) {
    struct Case {
        const char* name;
        double book, bank;
        std::string loadedBankText, keyed;
        double expectedBank;
        bool bankIsBook = false;
    };
    // Text equal to the loaded text keeps the stored amount, so .1235 gives back 0.123456789. In
    // the last case -10000000.01 needs 12 characters and the field has 11; bankIsBook makes the
    // full book amount count instead of the cut text.
    const Case cases[] = {
        {"keyed amount", -250, 0, "", "-250", -250},
        {"blank is 0", 300, 290, "290", "", 0},
        {"text as loaded keeps the stored amount", 1, 0.123456789, ".1235", ".1235", 0.123456789},
        {"no number, no value (F1 refuses the line before)", 5, 0, "", "12AB", 0},
        {"the book amount copied by Enter, cut on the page", -10000000.01, 0, "", "-10000000.0", -10000000.01, true},
    };
    for (const Case& c : cases) {
        const std::string loaded = Item(c.book, c.bank);
        std::string line = EntryLine(loaded, "K/R", "x", c.loadedBankText);
        std::string keyed = c.keyed;
        keyed.resize(11, ' ');
        line.replace(55, 11, keyed);
        const std::string recorded = RecordedItem(line, loaded, c.loadedBankText, c.bankIsBook);
        const records::BankBookItemRecord item(recorded);
        EXPECT_EQ(recorded.size(), 75u) << c.name;
        // Exact comparison works because an MBF double has 56 bits of mantissa, enough for the 53
        // of a C++ double.
        EXPECT_EQ(item.bankAmount(), c.expectedBank) << c.name;
        EXPECT_EQ(item.amountBytes(records::BankBookItemRecord::kBookAmount), rt::encodeMbfDouble(c.book)) << c.name;
        // These 51 characters include the account, which the entry line does not carry, so it can
        // only come from the loaded record.
        EXPECT_EQ(recorded.substr(0, 51), loaded.substr(0, 51)) << c.name;
        EXPECT_EQ(recorded[67], 'Y') << c.name;
    }
}

TEST(RecordedItem, ABookAmountWiderThanItsFieldComesBackUnchanged) {
    // The page shows -12345678.1 for it; the stored cents stay.
    const std::string loaded = Item(-12345678.12, 0);
    const std::string line = EntryLine(loaded, "K/R", "-12345678.1", "");
    EXPECT_EQ(records::BankBookItemRecord(RecordedItem(line, loaded, "")).bookAmount(), -12345678.12);
}

// Offsets here count from 0 and report columns from 1: offset 56 is InnerColumn 57, offset 67 is
// OuterColumn 68.
TEST(ReportLines, ItemLineAndAmountsStandInTheirColumns) {
    const std::string line = ItemLine("ACME SUPPLY", "000101", "030124", -200);
    EXPECT_EQ(line, "     ACME SUPPLY                    000101     03/01/24     -200.00");
    EXPECT_EQ(line.substr(56, 11), "    -200.00");
    EXPECT_EQ(ReportAmount(1027.5), "    1027.50");
    EXPECT_EQ(AtColumn("Reconciled", OuterColumn, ReportAmount(-0.5)).substr(67), "      -0.50");
}

TEST(ReportLines, GroupsBySourceSystem) {
    EXPECT_EQ(ItemGroup('1'), 1);
    EXPECT_EQ(ItemGroup('3'), 3);
    EXPECT_EQ(ItemGroup('4'), 4);
    EXPECT_EQ(ItemGroup('9'), 4);
    EXPECT_EQ(GroupName(4), "");
}

// The item date is MMDDYY and the limit YYMMDD. A date equal to the limit, 033124 against 240331,
// is not after it.
TEST(DatedAfter, ComparesByFourDigitYear) {
    EXPECT_TRUE(DatedAfter("040124", "240331"));
    EXPECT_FALSE(DatedAfter("033124", "240331"));
    EXPECT_FALSE(DatedAfter("123199", "000101"));  // 1999 before 2000
    EXPECT_TRUE(DatedAfter("010100", "991231"));
}

}  // namespace
}  // namespace kr::recon
