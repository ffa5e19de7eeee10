// Field access rules shared by every layout: text trimming and padding, short
// and long records, amounts, the single, account parts.
#include "maint/records/fixed_record.h"

#include <gtest/gtest.h>

#include "maint/records/bank_book_item_record.h"
#include "maint/records/control_records.h"
#include "maint/records/records_test_support.h"
#include "platform/runtime/values/value_errors.h"

namespace kr::records {
namespace {

using test::at;

// Checks the field access that the record layouts inherit, using a bank book item and the
// numbering record as samples. Values go in through the typed setters, then the stored bytes are
// compared directly and the getters read them back. Setters are run again on the same record, so
// leftovers of an earlier, longer value would show.
TEST(FixedRecord, TextIsPaddedCutAndTrimmedAtTheEndOnly) {
    BankBookItemRecord item;
    item.setDocumentNo("12");
    EXPECT_EQ(at(item.bytes(), 1, 6), "12    ");
    item.setDocumentNo("1234567");
    EXPECT_EQ(at(item.bytes(), 1, 6), "123456");
    EXPECT_EQ(at(item.bytes(), 7, 1), " ");  // the cut text does not run over
    item.setDocumentNo("  12");
    EXPECT_EQ(item.documentNo(), "  12");
    item.setDescription("");
    EXPECT_EQ(item.description(), "");
}

// Padding happens once, on construction: 6 bytes given plus 69 blanks make the 75 of the layout.
// Anything past 75 must survive for writing back.
TEST(FixedRecord, ShortRecordsArePaddedLongOnesKept) {
    const BankBookItemRecord shortItem(std::string("000001"));
    EXPECT_EQ(shortItem.bytes().size(), 75u);
    EXPECT_EQ(shortItem.documentNo(), "000001");
    EXPECT_EQ(at(shortItem.bytes(), 7, 69), std::string(69, ' '));
    const std::string longBytes = std::string(75, ' ') + "EXTRA";
    EXPECT_EQ(BankBookItemRecord(longBytes).bytes(), longBytes);
}

TEST(FixedRecord, AmountsAndTheirStoredBytes) {
    BankBookItemRecord item;
    // 200.25 is 0.78222... times 2 to the 8th, so the exponent byte is 128 + 8 = 0x88. The sign
    // takes the top mantissa bit, which is always 1 and therefore not stored.
    item.setBookAmount(-200.25);
    EXPECT_EQ(at(item.bytes(), 52, 8), std::string("\0\0\0\0\0\x40\xC8\x88", 8));
    EXPECT_EQ(item.bookAmount(), -200.25);
    // Stored bytes copy exactly, even ones with more mantissa bits than a double holds.
    const std::string odd("\x07\0\0\0\0\0\0\x81", 8);
    // The mantissa has 56 bits against 53 in a double, so a trip through double would lose the low
    // bits set here by 0x07.
    item.setAmountBytes(BankBookItemRecord::kBankAmount, odd);
    EXPECT_EQ(item.amountBytes(BankBookItemRecord::kBankAmount), odd);
    // The largest MBF value is about 1.7e38.
    EXPECT_THROW(item.setBookAmount(1e39), kr::rt::NumberOverflow);
    EXPECT_THROW(item.setAmountBytes(BankBookItemRecord::kBookAmount, "1234"), std::invalid_argument);
}

TEST(FixedRecord, AccountParts) {
    // Parts are padded separately, so the sub part starts at character 5 even after a short main
    // part.
    const AccountNumber a = AccountNumber::fromParts("10", "2");
    EXPECT_EQ(a.text(), "10  2   ");
    EXPECT_EQ(a.mainPart(), "10  ");
    EXPECT_EQ(a.subPart(), "2   ");
    EXPECT_EQ(AccountNumber("10002000").dashed(), "1000-2000");
    EXPECT_EQ(AccountNumber("100").text(), "100     ");
    EXPECT_EQ(AccountNumber("1000200030").text(), "10002000");
}

TEST(FixedRecord, NextDocumentNoSingle) {
    NumberingRecord r1;
    EXPECT_TRUE(r1.nextDocumentNoIsBlank());
    // Four blanks give exponent byte 0x20, which is 96 below the bias of 128, so the value is
    // under 2 to the -96 but not 0. That is why blankness has its own test.
    EXPECT_LT(r1.nextDocumentNo(), 0.005);  // blanks read as (almost) 0
    r1.setNextDocumentNo(12345);
    EXPECT_FALSE(r1.nextDocumentNoIsBlank());
    EXPECT_EQ(at(r1.bytes(), 9, 4), std::string("\x00\xE4\x40\x8E", 4));
    EXPECT_EQ(r1.nextDocumentNo(), 12345.0);
    // Six digits survive both the 24-bit mantissa and the seven-digit text used on reading.
    r1.setNextDocumentNo(999999);  // the largest six-character document number
    EXPECT_EQ(r1.nextDocumentNo(), 999999.0);
    EXPECT_THROW(r1.setNextDocumentNo(1e39), kr::rt::NumberOverflow);
}

}  // namespace
}  // namespace kr::records
