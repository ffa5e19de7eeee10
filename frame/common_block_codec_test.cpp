// The shared block's byte form: both forms, the hand-over rule, refused bytes.
#include "frame/common_block_codec.h"

#include <gtest/gtest.h>

namespace kr::frame {
namespace {

// The tests encode a sample block, decode it and compare whole blocks with ==, so a variable that
// the samples fill and the codec loses shows up. The samples mix integers, doubles, texts and
// nested arrays, with the rest left at defaults. The refusal tests damage a good encoding and
// expect an error text, and one also checks that the target block is left alone.
CommonBlock sampleBlock() {
    CommonBlock b;
    b.NormalBackground = 1;
    b.Blanks255 = std::string(255, ' ');
    b.ProcessingDate = "03/15/24";
    b.KeyEnter = "\r";
    b.KeyEscape = "\x1b";
    b.ModuleCodeList = "SX GL AR AP PR";
    b.LockRetryLimit = 3;
    b.LockWaitCount = 500;
    b.StatusText[0] = "R";
    b.FileDirectory[0] = "C:";
    b.FileDirectory[1] = "D:\\VELT\\CO1";
    b.FileName[1] = "KRRECON";
    b.FileState[1] = 1;
    // The literal is split because "abc" would otherwise be read as more hex digits of \xff, and
    // the explicit length 6 keeps the leading zero byte.
    b.RecordBuffer[1] = std::string("\0\x01\xff" "abc", 6);
    b.RecordLength[1] = 6;
    b.BufferLength[1] = 6;
    b.PrinterCodes[1][2][7] = "\x1b(s16H";
    b.KeyCode[1] = std::string(1, static_cast<char>(128));
    b.CashAccount[1] = {"10001000", "MAIN CHECKING"};
    b.CashAccountCount = 1;
    b.SourceSystem[4] = {"", "4", "K/R"};
    b.CompanyName = "DEMO COMPANY";
    return b;
}

ReportHandOver sampleHandOver() {
    ReportHandOver h;
    h.ListingType = 1;
    h.SequenceKeyNumber[1] = 2;
    h.ProgramTitle = "CASH BALANCE BY: ACCOUNT";
    h.OutputDevice = 2;
    h.PageLength = 23;
    h.LinesPerPage = 21;
    h.FieldValue[1] = "P";
    // Index 50 is the last element, so the array walk must reach its end; -0.01 below has no exact
    // binary form and compares equal only if its bits survive.
    h.FieldNumber[50] = 1234.5;
    h.FieldNumber[7] = -0.01;
    h.RangeValue[1] = "240101";
    h.PrinterNumber = 3;
    return h;
}

TEST(CommonBlockCodec, LongFormCarriesEverything) {
    CommonBlock b = sampleBlock();
    b.HandOver = sampleHandOver();
    CommonBlock got;
    ASSERT_EQ(DecodeCommonBlock(EncodeCommonBlock(b, BlockForm::Long), BlockForm::Long, got), "");
    EXPECT_EQ(got, b);
}

TEST(CommonBlockCodec, HandOverArrivesOnlyBetweenLongFormPrograms) {
    CommonBlock b = sampleBlock();
    b.HandOver = sampleHandOver();
    struct Case { BlockForm writer, reader; bool handOverArrives; } cases[] = {
        {BlockForm::Long, BlockForm::Long, true},
        {BlockForm::Long, BlockForm::Short, false},   // a short-form program drops it
        {BlockForm::Short, BlockForm::Long, false},   // and the next one finds it zeroed
        {BlockForm::Short, BlockForm::Short, false},
    };
    for (const auto& c : cases) {
        CommonBlock got;
        ASSERT_EQ(DecodeCommonBlock(EncodeCommonBlock(b, c.writer), c.reader, got), "");
        EXPECT_EQ(got.HandOver == b.HandOver, c.handOverArrives);
        if (!c.handOverArrives) {
            EXPECT_EQ(got.HandOver, ReportHandOver{});
        }
        // Taking over the hand-over that arrived leaves only the system and module parts to differ
        // in the comparison.
        CommonBlock withoutHandOver = b;
        withoutHandOver.HandOver = got.HandOver;
        EXPECT_EQ(got, withoutHandOver) << "system and module parts always arrive";
    }
}

TEST(CommonBlockCodec, RefusesDamagedBytes) {
    const std::string good = EncodeCommonBlock(sampleBlock(), BlockForm::Short);
    std::string badMarker = good;
    badMarker[0] = 'X';
    std::string badVersion = good;
    badVersion[4] = 9;
    std::string badForm = good;
    badForm[5] = 'Q';
    // The empty text and the bare "KRCB" fail the size check, the two shortened copies run out
    // during the walk, and the added "x" is left over after a complete one.
    const std::string cases[] = {
        "", "KRCB", badMarker, badVersion, badForm, good.substr(0, good.size() - 1),
        good.substr(0, 40), good + "x",
    };
    for (const auto& bytes : cases) {
        CommonBlock got = sampleBlock();
        // This differs from the sample's company name, so a refused decode that still wrote to the
        // block would be noticed.
        got.CompanyName = "UNTOUCHED";
        EXPECT_NE(DecodeCommonBlock(bytes, BlockForm::Long, got), "") << bytes.size();
        EXPECT_EQ(got.CompanyName, "UNTOUCHED");
    }
}

TEST(CommonBlockCodec, HugeTextLengthIsRefusedNotAllocated) {
    // The tag takes bytes 0-3, version 4, form 5 and the integer 6-9, so the length sits in 10-13;
    // FF FF FF 7F reads as 2147483647, far more than the bytes left.
    std::string bytes = EncodeCommonBlock(CommonBlock{}, BlockForm::Short);
    // the first text (Blanks255) length follows the tag, version, form and one integer
    bytes[10] = '\xff'; bytes[11] = '\xff'; bytes[12] = '\xff'; bytes[13] = '\x7f';
    CommonBlock got;
    EXPECT_NE(DecodeCommonBlock(bytes, BlockForm::Short, got), "");
}

}  // namespace
}  // namespace kr::frame
