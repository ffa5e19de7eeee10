// The frame's screen and key routines: the colour pairs of the block, the
// message text, key polling, row-25 questions, the status line and the exit
// messages.
#include "frame/program_test_fixture.h"

namespace kr::frame {
namespace {

using testing::Chained;
using testing::ProgramTest;

// Runs a Program's screen routines on the runtime's screen and reads the outcome back from the
// cells, the cursor and the attribute. The tests that draw call startScreen first, with the keys
// to be typed, and then take their program from colourful(). That helper gives the block five
// different colour numbers, so a routine that picks the wrong field yields a different attribute.
class ScreenRoutines : public ProgramTest {
protected:
    std::unique_ptr<Program> colourful() {
        auto p = makeProgram();
        CommonBlock& b = p->block();
        b.NormalForeground = 7;
        b.NormalBackground = 1;
        b.HighlightForeground = 15;
        b.MarkerForeground = 14;
        b.AttentionForeground = 4;
        return p;
    }
};

TEST_F(ScreenRoutines, ColourPairsComeFromTheBlock) {
    startScreen("");
    auto p = colourful();
    // Reverse swaps the normal pair, and attention puts its own foreground on the normal
    // foreground as background, hence 4 on 7.
    struct Case { void (Program::*use)(); int fg, bg; } cases[] = {
        {&Program::UseNormalColours, 7, 1},    {&Program::UseReverseColours, 1, 7},
        {&Program::UseHighlightColours, 15, 1}, {&Program::UseMarkerColours, 14, 1},
        {&Program::UseAttentionColours, 4, 7},
    };
    for (const auto& c : cases) {
        ((*p).*c.use)();
        // The attribute holds the background in the high four bits: attention gives 7 * 16 + 4 =
        // 116.
        EXPECT_EQ(rt::CurrentAttribute(), c.bg * 16 + c.fg);
    }
    p->UseChosenColours(2, 3);
    EXPECT_EQ(rt::CurrentAttribute(), 3 * 16 + 2);
}

TEST_F(ScreenRoutines, EmptyMessagePrintsNothing) {
    startScreen("");
    auto p = colourful();
    p->PositionCursor(5, 10);
    p->ShowMessageText("");
    EXPECT_EQ(rt::CursorRow(), 5);
    EXPECT_EQ(rt::CursorColumn(), 10);
    p->ShowMessageText("HELLO");
    // Columns count from 1 but the string from 0, so column 10 is index 9.
    EXPECT_EQ(rt::RowText(5).substr(9, 5), "HELLO");
    EXPECT_EQ(rt::CursorColumn(), 15);
    // The cursor stands in column 15 and 80 - 15 = 65, one fewer than the cells from there to
    // column 80.
    EXPECT_EQ(p->BlankToLineEnd(), std::string(65, ' '));
}

TEST_F(ScreenRoutines, PollKeyDoesNotWaitAndStatusLineResetsThePromptColumn) {
    startScreen("");
    auto p = colourful();
    EXPECT_EQ(p->PollKey(), "");
    // A non-zero start value makes the reset visible.
    p->PromptColumn = 12;
    p->ShowStatusLine(3, "NOTICE");
    EXPECT_EQ(p->PromptColumn, 0);
    EXPECT_EQ(p->LastStatusMode, 3);
    EXPECT_NE(rt::RowText(25).find("NOTICE"), std::string::npos);
}

TEST_F(ScreenRoutines, AQuestionIsAskedAgainUntilAnAcceptedAnswer) {
    // "X" is not an answer; Enter takes the default "N".
    startScreen("\"X\" <Enter> <Enter>");
    auto p = colourful();
    EXPECT_EQ(p->AskQuestion("Abort (Y/N)? ", "N", {"N", "Y"}), "N");
    EXPECT_EQ(rt::RowText(25).substr(0, 13), "Abort (Y/N)? ");
}

TEST_F(ScreenRoutines, KeyFieldGetsItsStoredForm) {
    // The six-character field is right-aligned and filled with zeros in front.
    EXPECT_EQ(Program::NormaliseKeyField("12    "), "000012");
    EXPECT_EQ(Program::TrimText("  A B  "), "A B");
    EXPECT_EQ(Program::TrimText("   "), "");
}

TEST_F(ScreenRoutines, ExitMessageFollowsTheTransferFlag) {
    // The third case shows that Message::None wins over a set transfer flag.
    struct Case { std::string flag; ExitSteps::Message message; std::string shown; } cases[] = {
        {"", ExitSteps::Message::ByTransferFlag, "RETURNING TO MENU"},
        {"Y", ExitSteps::Message::ByTransferFlag, "TRANSFERRING CONTROL"},
        {"Y", ExitSteps::Message::None, ""},
    };
    for (const auto& c : cases) {
        startScreen("");
        auto p = colourful();
        p->TransferFlag = c.flag;
        p->ReturnProgram = "KRSHELL";
        ExitSteps steps;
        steps.message = c.message;
        try {
            // Under this fixture the chain arrives as a Chained exception, so reaching FAIL means
            // that ExitAndChain returned.
            p->ExitAndChain(steps);
            FAIL();
        } catch (const Chained& chained) {
            EXPECT_EQ(chained.program, "KRSHELL");
        }
        const std::string row = rt::RowText(25);
        if (c.shown.empty()) {
            EXPECT_EQ(row.find_first_not_of(' '), std::string::npos) << row;
        } else {
            EXPECT_EQ(row.substr(0, c.shown.size()), c.shown) << row;
        }
        // The hidden cursor and row 23 hold for all three cases, with or without a message.
        EXPECT_FALSE(rt::CursorVisible());
        EXPECT_EQ(rt::CursorRow(), 23);
    }
}

}  // namespace
}  // namespace kr::frame
