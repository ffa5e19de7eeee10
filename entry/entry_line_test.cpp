// The entry line: the amount recorded for a line, its share of the totals,
// the refusal of a line with both amounts, and the KRTRAN record it becomes.
#include "entry/entry_line.h"

#include "maint/records/manual_transaction_record.h"

#include <gtest/gtest.h>

namespace kr::entry {
namespace {

std::string lineOf(std::string_view doc, std::string_view date, std::string_view type, std::string_view desc,
                   std::string_view main, std::string_view sub, std::string_view debit, std::string_view credit) {
    std::string l(LineLength, ' ');
    SetFieldText(l, 1, doc);
    SetFieldText(l, 2, date.substr(0, 2));
    SetFieldText(l, 3, date.substr(2, 2));
    SetFieldText(l, 4, date.substr(4, 2));
    SetFieldText(l, 5, type);
    SetFieldText(l, 6, desc);
    SetFieldText(l, 7, main);
    SetFieldText(l, 8, sub);
    SetFieldText(l, 9, debit);
    SetFieldText(l, 10, credit);
    return l;
}

std::string amounts(std::string_view debit, std::string_view credit) {
    return lineOf("101", "031524", "01", "DEPOSIT", "1000", "0001", debit, credit);
}

TEST(EntryFields, TableGivesPositionsAndColumns) {
    const int starts[] = {1, 7, 9, 11, 13, 15, 45, 49, 53, 64};
    const int columns[] = {1, 8, 11, 14, 17, 20, 48, 53, 58, 70};
    for (int f = 1; f <= FieldCount; ++f) {
        EXPECT_EQ(Field(f).start, starts[f - 1]) << f;
        EXPECT_EQ(Field(f).column, columns[f - 1]) << f;
    }
    EXPECT_EQ(Field(6).length - Field(6).maskLength, 27);
}

TEST(AmountSplit, RecordedAmountAndTotalsAsStored) {
    struct Case {
        const char* debit;
        const char* credit;
        double recorded;
        double debits;
        double credits;
        bool both;
        LineFault fault = LineFault::None;
    } cases[] = {
        {"10", "", 10, 10, 0, false},
        {"", "4", -4, 0, 4, false},
        {"-10", "", 10, 10, 0, false},      // a debit typed with a sign is recorded as +10 and counted so
        {"", "-4", -4, 0, 4, false},        // the credit's size, whatever its sign
        {"10", "4", 10, 10, 0, true},       // recorded as the debit, but refused at F1
        {"1234.5", "", 1234.5, 1234.5, 0, false},
        {".5", "", 0.5, 0.5, 0, false},
        {"", "", 0, 0, 0, false},
        // What the keys cannot type (a third decimal, letters, a comma, a
        // lone sign) is no number: it counts nothing and F1 refuses the line.
        {"0.004", "4", -4, 0, 4, false, LineFault::Debit},
        {"10.006", "", 0, 0, 0, false, LineFault::Debit},
        {"", "99.996", 0, 0, 0, false, LineFault::Credit},
        {"12AB", "", 0, 0, 0, false, LineFault::Debit},
        {"1,234.50", "", 0, 0, 0, false, LineFault::Debit},
        {"", "-", 0, 0, 0, false, LineFault::Credit},
    };
    for (const Case& c : cases) {
        const std::string l = amounts(c.debit, c.credit);
        EXPECT_DOUBLE_EQ(RecordedAmount(l), c.recorded) << c.debit << "/" << c.credit;
        const Totals t = LineTotals(l);
        EXPECT_DOUBLE_EQ(t.debits, c.debits) << c.debit << "/" << c.credit;
        EXPECT_DOUBLE_EQ(t.credits, c.credits) << c.debit << "/" << c.credit;
        EXPECT_EQ(CarriesBothAmounts(l), c.both) << c.debit << "/" << c.credit;
        EXPECT_EQ(FaultOf(l), c.fault) << c.debit << "/" << c.credit;
    }
}

TEST(AmountSplit, DatesPaddedAndChecked) {
    struct Case {
        const char* date;
        const char* stored;
        LineFault fault;
    } cases[] = {
        {"5 1 2 ", "050102", LineFault::None},
        {" 5 1 2", "050102", LineFault::None},
        {"022924", "022924", LineFault::None},  // 2024 is a leap year
        {"022925", "022925", LineFault::Date},
        {"023026", "023026", LineFault::Date},
        {"134599", "134599", LineFault::Date},
        {"      ", "000000", LineFault::Date},
        {"1a0126", "1a0126", LineFault::Date},
    };
    for (const Case& c : cases) {
        const std::string l = lineOf("101", c.date, "01", "RENT", "1000", "0001", "10", "");
        EXPECT_EQ(PaddedDate(l), c.stored) << c.date;
        EXPECT_EQ(TransactionRecord(l).substr(6, 6), c.stored) << c.date;
        EXPECT_EQ(FaultOf(l), c.fault) << c.date;
    }
}

TEST(AmountSplit, LineThatIsNotRecordedCountsNothing) {
    // Only an account and an amount: the first 20 characters are blank.
    const std::string l = lineOf("", "      ", "", "", "1000", "0001", "50", "");
    EXPECT_TRUE(IsUnrecordedLine(l));
    EXPECT_DOUBLE_EQ(LineTotals(l).debits, 0);
    // A description reaching into the first 20 characters makes it a line.
    EXPECT_FALSE(IsUnrecordedLine(lineOf("", "      ", "", "X", "", "", "50", "")));
}

TEST(AmountSplit, BalanceJudgedOnCents) {
    EXPECT_FALSE((Totals{100.00, 99.99}).balanced());
    EXPECT_TRUE((Totals{100.00, 100.00}).balanced());
    Totals t;
    t.add(LineTotals(amounts("100", "")));
    t.add(LineTotals(amounts("", "99.99")));
    EXPECT_FALSE(t.balanced());
}

TEST(RecordMapping, LineBecomesKrtranRecord) {
    struct Case {
        const char* doc;
        const char* type;
        const char* main;
        const char* sub;
        const char* storedDoc;
        const char* storedType;
        const char* storedAccount;
    } cases[] = {
        {"101", "1", "1000", "1", "000101", "01", "10000001"},
        {"A-7", "AB", "CASH", "", "A-7   ", "AB", "CASH0000"},
        {"", "", "", "", "000000", "00", "00000000"},
    };
    for (const Case& c : cases) {
        const std::string l = lineOf(c.doc, "022924", c.type, "RENT FOR MARCH", c.main, c.sub, "", "25.5");
        const std::string r = TransactionRecord(l);
        ASSERT_EQ(r.size(), 60u);
        EXPECT_EQ(r.substr(0, 6), c.storedDoc);
        EXPECT_EQ(r.substr(6, 6), "022924");
        EXPECT_EQ(r.substr(12, 2), c.storedType);
        EXPECT_EQ(r.substr(14, 30), "RENT FOR MARCH" + std::string(16, ' '));
        EXPECT_EQ(r.substr(44, 8), c.storedAccount);
        EXPECT_DOUBLE_EQ(records::ManualTransactionRecord(r).amount(), -25.5);
    }
}

}  // namespace
}  // namespace kr::entry
