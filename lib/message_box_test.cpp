// The message box on the headless screen: its size and place for the
// message's lines, the legend, waiting for Esc, and the screen and area byte
// put back.
#include "lib/message_box.h"

#include "lib/window_test_support.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace kr::lib {
namespace {

using testing::columns;
using testing::HeadlessRun;

// Runs the message box against scripted keys and checks the screens recorded at its key waits. A
// test calls start first, which creates the run, attaches the area and fills the screen with dots;
// only then can it show a box. The edge and body helpers build the expected frame rows, which are
// compared with columns cut from the recorded screens. Other checks compare the screen and the
// popup byte before and after the call.
class MessageBoxTest : public ::testing::Test {
protected:
    void start(std::string_view script) {
        run_ = std::make_unique<HeadlessRun>(script);
        std::string error;
        ASSERT_TRUE(area_.attach((run_->directory() / "area").string(), error)) << error;
        // 7 differs from the 2 that the box writes, so a byte that was not put back shows up in
        // the tests.
        area_.writeByte(rt::area::kPopupState, 7);
        rt::SetColours(7, 0);
        for (int r = 1; r <= 24; ++r) rt::PrintAt(r, 1, std::string(80, '.'));
    }
    void TearDown() override { area_.detach(); }

    std::unique_ptr<HeadlessRun> run_;
    rt::CommunicationArea area_;
};

// The border is appended as a string because "═" takes several bytes in UTF-8 and cannot be a
// single char fill.
std::string edge(const char* left, int inner, const char* right) {
    std::string s = left;
    for (int i = 0; i < inner; ++i) s += "═";
    return s + right;
}

// TEXT is measured in bytes, so it must be single-byte characters and no longer than INNER, or the
// padding length wraps.
std::string body(std::string_view text, int inner) {
    return "║" + std::string(text) + std::string(static_cast<std::size_t>(inner) - text.size(), ' ') + "║";
}

TEST_F(MessageBoxTest, WaitsForEscThenPutsTheScreenAndTheAreaByteBack) {
    start("<Enter> \"x\" <F1> <Esc>");
    const std::string before = rt::SaveScreen();
    ShowMessageBox(area_, "Hello~");
    EXPECT_EQ(rt::SaveScreen(), before);
    EXPECT_EQ(area_.readByte(rt::area::kPopupState), 7);
    const auto waits = run_->waits();
    ASSERT_EQ(waits.size(), 4u) << "every key but Esc waits again";
    // The three refused keys must leave the box exactly as first drawn.
    EXPECT_EQ(waits[3], waits[0]);
}

TEST_F(MessageBoxTest, AreaByteIsTwoWhileTheBoxWaits) {
    start("");  // the run stops at the box's key wait
    // The statement runs in a child process that exits inside the key wait, before the box can put
    // the byte back; the parent then reads the 2 through the attached area.
    EXPECT_EXIT(ShowMessageBox(area_, "Hello~"), ::testing::ExitedWithCode(rt::ScriptEndedExitCode), "");
    EXPECT_EQ(area_.readByte(rt::area::kPopupState), 2);
}

TEST_F(MessageBoxTest, EmptyMessageDoesNothing) {
    start("");
    const std::string before = rt::SaveScreen();
    // The empty message returns before the popup scope is set up. With an empty script, a key wait
    // would end the run.
    ShowMessageBox(area_, "");
    EXPECT_EQ(rt::SaveScreen(), before);
    EXPECT_EQ(area_.readByte(rt::area::kPopupState), 7);
    EXPECT_TRUE(run_->waits().empty());
}

TEST_F(MessageBoxTest, BoxSizeAndPlaceFollowTheLines) {
    const std::string seventy(70, 'W');
    const struct {
        const char* name;
        std::string message;
        // INNER is the box's text width plus one: a short line is widened to 30, giving 31, and
        // the left column is (78 - 30) / 2 = 24. For the top row, one line gives (28 - 6) / 2 =
        // 11, while no lines give 11.5, which goes to the even 12.
        int top, left, inner;  // top row, left column, columns inside the borders
        std::vector<std::string> lines;
    } cases[] = {
        {"one short line: 33 wide", "Hello~", 11, 24, 31, {" Hello"}},
        {"text after the last ~ is not shown", "Shown~hidden", 11, 24, 31, {" Shown"}},
        {"two ~ in a row give a blank line", "First~~Third~", 10, 24, 31, {" First", "", " Third"}},
        {"no ~: an empty box with the legend, half row to the even side", "Hello", 12, 24, 31, {}},
        {"a line of 70: 74 wide from column 4", seventy + "~", 11, 4, 72, {" " + seventy}},
        {"a line of 32: column 22.5 goes to 22", std::string(32, 'L') + "~", 11, 22, 34,
         {" " + std::string(32, 'L')}},
        {"two lines: row 10.5 goes to 10", "One~Two~", 10, 24, 31, {" One", " Two"}},
    };
    for (const auto& c : cases) {
        // A new run for each case gives a fresh dotted screen and a wait list that holds only this
        // box.
        start("<Esc>");
        ShowMessageBox(area_, c.message);
        const auto waits = run_->waits();
        ASSERT_EQ(waits.size(), 1u) << c.name;
        const auto& screen = waits[0];
        const int width = c.inner + 2;
        const int count = static_cast<int>(c.lines.size());
        int r = c.top;
        EXPECT_EQ(columns(screen[r++], c.left, width), edge("╔", c.inner, "╗")) << c.name;
        for (const std::string& line : c.lines) EXPECT_EQ(columns(screen[r++], c.left, width), body(line, c.inner)) << c.name;
        EXPECT_EQ(columns(screen[r++], c.left, width), edge("╠", c.inner, "╣")) << c.name;
        const std::string legend = columns(screen[r++], c.left, width);
        EXPECT_NE(legend.find(" Esc=Continue "), std::string::npos) << c.name << ": " << legend;
        EXPECT_EQ(columns(screen[r++], c.left, width), edge("╚", c.inner, "╝")) << c.name;
        // Top border, divider, legend and bottom border make the four rows beyond the message
        // lines.
        EXPECT_EQ(r, c.top + count + 4);
        EXPECT_EQ(columns(screen[c.top - 1], c.left, width), std::string(width, '.')) << c.name << ": above";
    }
}

TEST_F(MessageBoxTest, AMessageLargerThanTheScreenIsCutToIt) {
    std::string message;
    // Both limits are passed: 30 lines against 21, and more than 100 characters a line against 77.
    for (int i = 1; i <= 30; ++i) message += "Line " + std::to_string(i) + std::string(100, '=') + "~";
    start("<Esc>");
    ShowMessageBox(area_, message);
    const auto waits = run_->waits();
    ASSERT_EQ(waits.size(), 1u);
    const auto& screen = waits[0];
    // 21 lines of 77 columns: the box fills rows 1-25 and columns 1-80.
    EXPECT_EQ(columns(screen[1], 1, 80), edge("╔", 78, "╗"));
    EXPECT_EQ(columns(screen[2], 1, 10), "║ Line 1==");
    EXPECT_EQ(columns(screen[22], 1, 10), "║ Line 21=");
    // The text starts in column 3, so its 77 characters end in column 79, right beside the border.
    EXPECT_EQ(columns(screen[22], 77, 4), "===║");
    EXPECT_EQ(columns(screen[23], 1, 80), edge("╠", 78, "╣"));
    EXPECT_NE(screen[24].find(" Esc=Continue "), std::string::npos);
    EXPECT_EQ(columns(screen[25], 1, 80), edge("╚", 78, "╝"));
}

}  // namespace
}  // namespace kr::lib
