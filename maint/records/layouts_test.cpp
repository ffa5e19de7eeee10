// Every field of every layout at its byte positions: a record built through
// the setters equals the hand-laid bytes, the getters read those bytes back,
// the keys are the segments' bytes joined, and new records are as the
// programs create them.
#include <gtest/gtest.h>

#include "maint/records/bank_book_item_record.h"
#include "maint/records/cash_account_record.h"
#include "maint/records/control_records.h"
#include "maint/records/distribution_record.h"
#include "maint/records/distribution_type_record.h"
#include "maint/records/manual_transaction_record.h"
#include "maint/records/records_test_support.h"

namespace kr::records {
namespace {

using kr::rt::StoredDate;
using test::kMbfZero;

// Pins the byte layout of the records by comparing them with strings laid out by hand. A typical
// test fills a new record through its setters, compares all bytes, then builds a second record
// from the hand-laid bytes and checks getters and keys. Using two records keeps a setter and
// getter that share the same wrong position from agreeing with each other unnoticed. The constants
// here are shared between the tests, and the blank-record checks show which fields start as an
// encoded zero instead of blanks.
const std::string kHundred("\0\0\0\0\0\0\x48\x87", 8);            // 100.0
// MBF doubles store the exponent last, biased by 128, with the sign in the top bit of the byte
// before it. 100.0 is 0.78125 times 2 to the 7th, giving 0x48 0x87; -200.25 needs exponent 8 and
// the sign bit, giving 0xC8 0x88, with 0x40 for the quarter. The length 8 must be passed, because
// the leading zero bytes would otherwise end the literal at once.
const std::string kMinus200Quarter("\0\0\0\0\0\x40\xC8\x88", 8);  // -200.25
const std::string kDescription = "OFFICE SUPPLIES               ";  // 30
const std::string kBlanks30(30, ' ');

// The widths 6 + 1 + 6 + 8 + 30 + 8 + 8 + 1 + 7 add up to 75. Both amounts differ on purpose, so
// swapped book and bank positions would fail.
TEST(Layouts, BankBookItem) {
    const std::string bytes = "000123"      // 1-6 DocumentNo
                              "4"           // 7 SystemId
                              "123199"      // 8-13 DocumentDate
                              "10002000"    // 14-21 CashAccountNumber
                              + kDescription  // 22-51
                              + kHundred      // 52-59 BookAmount
                              + kMinus200Quarter  // 60-67 BankAmount
                              + "N"           // 68 ReconciledFlag
                              + "       ";    // 69-75
    // An assertion that stops the test: with a miscounted expected string the comparisons below
    // would say nothing useful.
    ASSERT_EQ(bytes.size(), 75u);

    BankBookItemRecord item;
    item.setDocumentNo("000123");
    item.setSystemId('4');
    item.setDocumentDate(StoredDate::fromParts(12, 31, 99));
    item.setCashAccountNumber(AccountNumber::fromParts("1000", "2000"));
    item.setDescription("OFFICE SUPPLIES");
    item.setBookAmount(100.0);
    item.setBankAmount(-200.25);
    item.setReconciledFlag('N');
    // Positions 69-75 are set by nothing here, so equality also shows that they stay blank from
    // construction.
    EXPECT_EQ(item.bytes(), bytes);

    const BankBookItemRecord read(bytes);
    EXPECT_EQ(read.documentNo(), "000123");
    EXPECT_EQ(read.systemId(), '4');
    EXPECT_EQ(read.documentDate().mmddyy(), "123199");
    EXPECT_EQ(read.cashAccountNumber().dashed(), "1000-2000");
    EXPECT_EQ(read.description(), "OFFICE SUPPLIES");
    EXPECT_EQ(read.bookAmount(), 100.0);
    EXPECT_EQ(read.bankAmount(), -200.25);
    EXPECT_EQ(read.reconciledFlag(), 'N');

    // Keys are joined without separators, so they only work because each part keeps its full
    // width. Key 1 is 8 account characters plus 6 of date, and the date part is in MMDDYY order,
    // so it compares by month before year.
    EXPECT_EQ(read.key(0), "000123");
    EXPECT_EQ(read.key(1), "10002000123199");
    EXPECT_EQ(read.key(2), "10002000000123");
    EXPECT_EQ(read.key(3), "100020004");
    // Keys are numbered from 0, so with four keys the first invalid number is 4.
    EXPECT_THROW(read.key(4), std::out_of_range);

    // 51 blanks, two encoded zeros of 8 bytes and 8 blanks make 75. The amounts cannot start as
    // blanks, since blank bytes do not decode to exactly 0.
    EXPECT_EQ(BankBookItemRecord().bytes(), std::string(51, ' ') + kMbfZero + kMbfZero + std::string(8, ' '));
}

// The widths 8 + 30 + 6 + 8 + 3 add up to 55. The account is given here as one 8-character text,
// where the bank book item test joins it from two parts; both must store the same bytes.
TEST(Layouts, CashAccount) {
    const std::string bytes = "10002000" + kDescription  // 1-8, 9-38
                              + "063099"                // 39-44 LastReconcileDate
                              + kMinus200Quarter        // 45-52 LastReconcileAmount
                              + "   ";                  // 53-55
    ASSERT_EQ(bytes.size(), 55u);

    CashAccountRecord account;
    account.setCashAccountNumber(AccountNumber("10002000"));
    account.setAccountDescription("OFFICE SUPPLIES");
    // The date is built from its stored six characters and later read as "06/30/99", so the stored
    // form and the slashed form are both covered.
    account.setLastReconcileDate(StoredDate("063099"));
    account.setLastReconcileAmount(-200.25);
    EXPECT_EQ(account.bytes(), bytes);

    const CashAccountRecord read(bytes);
    EXPECT_EQ(read.cashAccountNumber().text(), "10002000");
    EXPECT_EQ(read.accountDescription(), "OFFICE SUPPLIES");
    EXPECT_EQ(read.lastReconcileDate().slashText(), "06/30/99");
    EXPECT_EQ(read.lastReconcileAmount(), -200.25);
    EXPECT_EQ(read.key(0), "10002000");
    EXPECT_THROW(read.key(1), std::out_of_range);

    // The record the reconciliation creates for a missing account: the account,
    // 36 blanks and the amount 0.
    CashAccountRecord created;
    // The 36 blanks are the 30 of the description and the 6 of the date. A date never set
    // therefore stays blank in the file and is not stored as zeros.
    created.setCashAccountNumber(AccountNumber("10002000"));
    EXPECT_EQ(created.bytes(), "10002000" + std::string(36, ' ') + kMbfZero + "   ");
}

// 2 + 30 + 8 fill the 40 bytes with no spare positions. The layout has no amount, so a new record
// is blanks throughout, unlike the layouts that begin with an encoded zero.
TEST(Layouts, DistributionType) {
    const std::string bytes = "01" + kDescription + "50001000";  // 1-2, 3-32, 33-40
    ASSERT_EQ(bytes.size(), 40u);

    DistributionTypeRecord type;
    type.setTypeCode("01");
    type.setTypeDescription("OFFICE SUPPLIES");
    type.setDefaultAccount(AccountNumber::fromParts("5000", "1000"));
    EXPECT_EQ(type.bytes(), bytes);

    const DistributionTypeRecord read(bytes);
    EXPECT_EQ(read.typeCode(), "01");
    EXPECT_EQ(read.typeDescription(), "OFFICE SUPPLIES");
    EXPECT_EQ(read.defaultAccount().text(), "50001000");
    EXPECT_EQ(read.key(0), "01");
    EXPECT_THROW(read.key(1), std::out_of_range);
    EXPECT_EQ(DistributionTypeRecord().bytes(), std::string(40, ' '));
}

// The widths 6 + 2 + 30 + 8 + 6 + 8 + 5 add up to 65, the last 5 being unused by the setters and
// left blank.
TEST(Layouts, Distribution) {
    const std::string bytes = "000123"  // 1-6 DocumentNo
                              "01"      // 7-8 TypeCode
                              + kDescription  // 9-38
                              + "50001000"    // 39-46 Account
                              + "022900"      // 47-52 DocumentDate
                              + kMinus200Quarter  // 53-60 Amount
                              + "     ";      // 61-65
    ASSERT_EQ(bytes.size(), 65u);

    DistributionRecord dist;
    dist.setDocumentNo("000123");
    dist.setTypeCode("01");
    dist.setDescription("OFFICE SUPPLIES");
    dist.setAccount(AccountNumber("50001000"));
    // Year 0 must be written as the two characters 00, and the month as 02, or the fields after
    // the date would shift.
    dist.setDocumentDate(StoredDate::fromParts(2, 29, 0));
    dist.setAmount(-200.25);
    EXPECT_EQ(dist.bytes(), bytes);

    const DistributionRecord read(bytes);
    EXPECT_EQ(read.documentNo(), "000123");
    EXPECT_EQ(read.typeCode(), "01");
    EXPECT_EQ(read.description(), "OFFICE SUPPLIES");
    EXPECT_EQ(read.account().text(), "50001000");
    EXPECT_EQ(read.documentDate().mmddyy(), "022900");
    EXPECT_EQ(read.amount(), -200.25);
    EXPECT_EQ(read.key(0), "000123");
    // Type code "01" followed directly by account "50001000"; the code takes 2 characters, so the
    // account part starts at the third.
    EXPECT_EQ(read.key(1), "0150001000");
    EXPECT_THROW(read.key(2), std::out_of_range);
    EXPECT_EQ(DistributionRecord().bytes(), std::string(52, ' ') + kMbfZero + "     ");

    // The two forms of the file are told apart by record length alone: 30 bytes is the earlier
    // form, 65 the present one.
    EXPECT_TRUE(DistributionRecord::isEarlierForm(30));
    EXPECT_FALSE(DistributionRecord::isEarlierForm(65));
}

// The earlier form has no description, so the account moves up to position 9 and the widths 6 + 2
// + 8 + 6 + 8 make 30. Only reading is tested. Reading these bytes with the 65-byte layout would
// take the account and date for description text.
TEST(Layouts, EarlierDistribution) {
    const std::string bytes = "000123"    // 1-6 DocumentNo
                              "01"        // 7-8 TypeCode
                              "50001000"  // 9-16 Account
                              "022900"    // 17-22 DocumentDate
                              + kHundred;  // 23-30 Amount
    ASSERT_EQ(bytes.size(), 30u);
    const EarlierDistributionRecord read(bytes);
    EXPECT_EQ(read.documentNo(), "000123");
    EXPECT_EQ(read.typeCode(), "01");
    EXPECT_EQ(read.account().text(), "50001000");
    EXPECT_EQ(read.documentDate().mmddyy(), "022900");
    EXPECT_EQ(read.amount(), 100.0);
}

// The same kinds of field as a distribution but in another order: here the date comes before the
// type code and the account after the description. The widths 6 + 6 + 2 + 30 + 8 + 8 add up to 60,
// so the amount ends the record with no filler.
TEST(Layouts, ManualTransaction) {
    const std::string bytes = "000123"  // 1-6 DocumentNo
                              "010100"  // 7-12 DocumentDate
                              "01"      // 13-14 TypeCode
                              + kDescription  // 15-44
                              + "10002000"    // 45-52 Account
                              + kHundred;     // 53-60 Amount
    ASSERT_EQ(bytes.size(), 60u);

    ManualTransactionRecord tran;
    tran.setDocumentNo("000123");
    tran.setDocumentDate(StoredDate::fromParts(1, 1, 0));
    tran.setTypeCode("01");
    tran.setDescription("OFFICE SUPPLIES");
    tran.setAccount(AccountNumber("10002000"));
    tran.setAmount(100.0);
    EXPECT_EQ(tran.bytes(), bytes);

    const ManualTransactionRecord read(bytes);
    EXPECT_EQ(read.documentNo(), "000123");
    EXPECT_EQ(read.documentDate().mmddyy(), "010100");
    EXPECT_EQ(read.typeCode(), "01");
    EXPECT_EQ(read.description(), "OFFICE SUPPLIES");
    EXPECT_EQ(read.account().text(), "10002000");
    EXPECT_EQ(read.amount(), 100.0);
    EXPECT_EQ(read.key(0), "000123");
    // Account plus date, then account plus document number: both are 14 characters long and start
    // with the same 8, so only the tail tells the two keys apart.
    EXPECT_EQ(read.key(1), "10002000010100");
    EXPECT_EQ(read.key(2), "10002000000123");
    EXPECT_THROW(read.key(3), std::out_of_range);
    // The 52 blanks are all the fields in front of the amount.
    EXPECT_EQ(ManualTransactionRecord().bytes(), std::string(52, ' ') + kMbfZero);
}

TEST(Layouts, PostingCopiesFieldsBetweenLayouts) {
    // A transaction's fields land where the distribution and the item keep them,
    // the amount as its stored bytes.
    const ManualTransactionRecord tran("000123010100" "01" + kDescription + "10002000" + kHundred);
    // Copying goes field by field because the positions differ: the account moves from 45 to 39,
    // the date from 7 to 47 and the amount from 53 to 53, which is the same only by chance of the
    // widths before it.
    DistributionRecord dist;
    dist.setDocumentNo(tran.documentNo());
    // The getters drop trailing blanks and the setters pad again to the target's width, so text
    // passes between the layouts unchanged as long as both fields are equally wide.
    dist.setTypeCode(tran.typeCode());
    dist.setDescription(tran.description());
    dist.setAccount(tran.account());
    dist.setDocumentDate(tran.documentDate());
    // Copying the 8 bytes avoids decoding to a double and encoding again, which could drop
    // mantissa bits that a double has no room for.
    dist.setAmountBytes(DistributionRecord::kAmount, tran.amountBytes(ManualTransactionRecord::kAmount));
    EXPECT_EQ(dist.bytes(), "000123" "01" + kDescription + "10002000" + "010100" + kHundred + "     ");
}

// The longest layout tested here: 2 + 50 + 50 + 20 + 2 + 9 + 4 + 6 + 1 + 110 + 1 = 255. The flag
// in the last byte sits behind 110 blanks, so the test also shows that setting it leaves that gap
// alone.
TEST(Layouts, OptionsRecord) {
    const std::string name = "ACME MANUFACTURING" + std::string(32, ' ');  // 50
    const std::string street = "12 MAIN STREET" + std::string(36, ' ');    // 50
    const std::string city = "SPRINGFIELD" + std::string(9, ' ');           // 20
    const std::string bytes = "R0" + name + street + city  // 1-2, 3-52, 53-102, 103-122
                              + "TX"          // 123-124 FirmState
                              + "123456789"   // 125-133 FirmZip
                              + "YNYN"        // 134-137 interfaces to A/R, A/P, P/R, G/L
                              + "123199"      // 138-143 InterfaceDate
                              + "Y"           // 144 ForceEntryBalancing
                              + std::string(110, ' ')  // 145-254
                              + "1";          // 255 ConversionFlag
    ASSERT_EQ(bytes.size(), 255u);

    // No setter is called for the id: the constructor has already written "R0".
    OptionsRecord r0;
    r0.setFirmName("ACME MANUFACTURING");
    r0.setFirmStreet("12 MAIN STREET");
    r0.setFirmCity("SPRINGFIELD");
    r0.setFirmState("TX");
    r0.setFirmZip("123456789");
    // The four interface flags alternate between Y and N, so a flag stored one position off would
    // be seen.
    r0.setInterfaceToAR('Y');
    r0.setInterfaceToAP('N');
    r0.setInterfaceToPR('Y');
    r0.setInterfaceToGL('N');
    r0.setInterfaceDate(StoredDate("123199"));
    r0.setForceEntryBalancing('Y');
    r0.setConversionFlag('1');
    EXPECT_EQ(r0.bytes(), bytes);

    const OptionsRecord read(bytes);
    EXPECT_EQ(read.recordId(), "R0");
    EXPECT_EQ(read.firmName(), "ACME MANUFACTURING");
    EXPECT_EQ(read.firmStreet(), "12 MAIN STREET");
    EXPECT_EQ(read.firmCity(), "SPRINGFIELD");
    EXPECT_EQ(read.firmState(), "TX");
    EXPECT_EQ(read.firmZip(), "123456789");
    EXPECT_EQ(read.interfaceToAR(), 'Y');
    EXPECT_EQ(read.interfaceToAP(), 'N');
    EXPECT_EQ(read.interfaceToPR(), 'Y');
    EXPECT_EQ(read.interfaceToGL(), 'N');
    EXPECT_EQ(read.interfaceDate().mmddyy(), "123199");
    EXPECT_EQ(read.forceEntryBalancing(), 'Y');
    EXPECT_EQ(read.conversionFlag(), '1');
    EXPECT_EQ(read.key(0), "R0");
    EXPECT_THROW(read.key(1), std::out_of_range);
}

// Starts from an existing record instead of a new one, to show that changing two fields keeps the
// rest, including the X in position 255 that no setter here writes.
TEST(Layouts, NumberingRecord) {
    const std::string bytes = "R1"
                              "010180"                       // 3-8 LastClosingDate
                              + std::string("\x00\xE4\x40\x8E", 4)  // 9-12 NextDocumentNo 12345
                              + std::string(242, ' ')        // 13-254
                              + "X";                         // 255 kept
    ASSERT_EQ(bytes.size(), 255u);

    NumberingRecord r1(bytes);
    EXPECT_EQ(r1.recordId(), "R1");
    EXPECT_EQ(r1.lastClosingDate().mmddyy(), "010180");
    EXPECT_EQ(r1.nextDocumentNo(), 12345.0);
    // 12345 takes 14 of the 24 mantissa bits, leaving 10 below the units. Adding 1 therefore adds
    // 2 to the 10th, or 4 in the middle mantissa byte: 0xE4 becomes 0xE8 while the exponent byte
    // 0x8E stays.
    r1.setNextDocumentNo(12346);
    r1.setLastClosingDate(StoredDate("063000"));
    EXPECT_EQ(r1.bytes(), "R1063000" + std::string("\x00\xE8\x40\x8E", 4) + std::string(242, ' ') + "X");
    EXPECT_EQ(r1.key(0), "R1");
}

// The widths 2 + 2 + 1 + 1 + 30 + 1 + 3 + 214 + 1 add up to 255. The path is 9 characters, as the
// doubled backslash is one in memory, and 21 blanks fill its field.
TEST(Layouts, LedgerInterfaceRecord) {
    const std::string dir = "F:\\GLDATA" + std::string(21, ' ');  // 30
    const std::string bytes = "GL"
                              "KR"     // 3-4 JournalKey
                              "S"      // 5 SummaryDetailPosting
                              "I"      // 6 DirectIntermediatePosting
                              + dir    // 7-36 DirectoryPath
                              + "Y"    // 37 AlternateLedgerFormat
                              + "ABC"  // 38-40 MultiFormatCode
                              + std::string(214, ' ')  // 41-254
                              + " ";   // 255
    ASSERT_EQ(bytes.size(), 255u);

    LedgerInterfaceRecord gl;
    gl.setJournalKey("KR");
    gl.setSummaryDetailPosting('S');
    gl.setDirectIntermediatePosting('I');
    gl.setDirectoryPath("F:\\GLDATA");
    gl.setAlternateLedgerFormat('Y');
    gl.setMultiFormatCode("ABC");
    EXPECT_EQ(gl.bytes(), bytes);

    const LedgerInterfaceRecord read(bytes);
    EXPECT_EQ(read.journalKey(), "KR");
    EXPECT_EQ(read.summaryDetailPosting(), 'S');
    EXPECT_EQ(read.directIntermediatePosting(), 'I');
    EXPECT_EQ(read.directoryPath(), "F:\\GLDATA");
    EXPECT_EQ(read.alternateLedgerFormat(), 'Y');
    EXPECT_EQ(read.multiFormatCode(), "ABC");
    EXPECT_EQ(read.key(0), "GL");
}

// Past the two-character id these records hold blanks only. This includes the next document
// number, which is not started as an encoded 0, so a number never set can be recognised by its
// blanks.
TEST(Layouts, NewControlRecordsAreTheIdAndBlanks) {
    EXPECT_EQ(OptionsRecord().bytes(), "R0" + std::string(253, ' '));
    EXPECT_EQ(NumberingRecord().bytes(), "R1" + std::string(253, ' '));
    EXPECT_EQ(LedgerInterfaceRecord().bytes(), "GL" + std::string(253, ' '));
}

}  // namespace
}  // namespace kr::records
