// The frame's screen, message and key routines: colour pairs of the block,
// row-25 prompts and status line, the key waits with the help context.
#include "frame/normalise_key.h"
#include "frame/numeric_helpers.h"
#include "frame/program.h"
#include "lib/type_ahead.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/blank_text.h"

namespace kr::frame {

// Connects the program's screen and key calls to the run time's screen routines, filling in what
// the program and its block hold: colour pairs, key reader modes, help context and key codes. The
// colour methods set a pair for the output that follows, so a caller chooses colours before it
// prints. AskQuestion builds on the others: it clears row 25, sounds the alert and repeats
// PromptInput until an answer fits.
std::string Program::TrimText(std::string_view text) {
    return rt::trimBlanks(text);
}

void Program::AlertUser() { rt::AlertSound(); }

void Program::ShowMessageText(std::string_view message) {
    if (!message.empty()) rt::PrintAtCursor(message, PrintMode);
}

void Program::PositionCursor(int row, int column) { rt::MoveCursor(row, column); }

void Program::ClearDisplay() { rt::ClearScreen(); }

// Unlike GetKey, does not cancel type-ahead and passes the first reader mode on, so a numeric mode
// set for a field holds here.
std::string Program::WaitForKey() {
    return rt::ReadKey(KeyReaderModes[0], KeyReaderModes[1], KeyReaderModes[2], block_.HelpContext);
}

std::string Program::GetKey() {
    lib::CancelTypeAhead();
    // A wait on a message takes every key: the numeric modes are the fields'.
    return rt::ReadKey(0, KeyReaderModes[1], KeyReaderModes[2], block_.HelpContext);
}

std::string Program::PollKey() { return rt::CheckKey(); }

void Program::ClearTypeAheadOnly() { rt::ClearTypeAhead(); }

std::string Program::NormaliseKeyField(std::string_view key) { return NormaliseKey(key); }

PromptAnswer Program::PromptInput(int row, int column, std::string_view message, int length,
                                  const std::array<int, 4>& options, std::string_view defaultAnswer) {
    const rt::InputOptions o{options[0], options[1], options[2], options[3]};
    rt::InputResult r = rt::InputField(row, column, message, length, o, defaultAnswer, ProgramTitle(),
                                       block_.HelpContext, block_.KeyCode, block_.KeyEnter, block_.KeyEscape);
    return PromptAnswer{std::move(r.answer), std::move(r.key)};
}

// Answers compare exactly: with "Y" and "N" accepted, a "y" brings the question back. An empty
// list would repeat it without end.
std::string Program::AskQuestion(std::string_view question, std::string_view defaultAnswer,
                                 std::initializer_list<std::string_view> accepted) {
    for (;;) {
        UseNormalColours();
        rt::MoveCursor(25, 1);
        // The blanks are counted from the cursor column, so the move to column 1 must come first.
        rt::PrintAtCursor(BlankToLineEnd());
        AlertUser();
        PromptAnswer a = PromptInput(25, 1, question, 1, {0, 0, 0, 0}, defaultAnswer);
        for (const std::string_view answer : accepted)
            if (a.answer == answer) return std::move(a.answer);
    }
}

void Program::ShowStatusLine(int mode, std::string_view message) {
    rt::WriteStatusLine(mode, message);
    LastStatusMode = mode;
    PromptColumn = 0;
}

// Leaves the inside as it is. With top 5 and height 4 the corners stand in rows 5 and 8 and the
// sides in rows 6 and 7; height 2 has no side rows. The size test also keeps width - 2 from going
// negative.
void Program::DrawAreaFrame(int top, int left, int width, int height) {
    // A double-line frame: corners 201 187 200 188, sides 205 and 186.
    if (width < 2 || height < 2) return;
    const std::string inner(static_cast<std::size_t>(width - 2), static_cast<char>(205));
    rt::PrintAt(top, left, std::string(1, static_cast<char>(201)) + inner + std::string(1, static_cast<char>(187)));
    for (int r = top + 1; r < top + height - 1; ++r) {
        rt::PrintAt(r, left, std::string(1, static_cast<char>(186)));
        rt::PrintAt(r, left + width - 1, std::string(1, static_cast<char>(186)));
    }
    rt::PrintAt(top + height - 1, left,
                std::string(1, static_cast<char>(200)) + inner + std::string(1, static_cast<char>(188)));
}

void Program::UseChosenColours(int foreground, int background) { rt::SetColours(foreground, background); }

void Program::UseNormalColours() { rt::SetColours(block_.NormalForeground, block_.NormalBackground); }

void Program::UseReverseColours() { rt::SetColours(block_.NormalBackground, block_.NormalForeground); }

void Program::UseHighlightColours() { rt::SetColours(block_.HighlightForeground, block_.NormalBackground); }

void Program::UseMarkerColours() { rt::SetColours(block_.MarkerForeground, block_.NormalBackground); }

// The background is the normal foreground, as in the reverse pair, while the highlight and marker
// pairs keep the normal background.
void Program::UseAttentionColours() { rt::SetColours(block_.AttentionForeground, block_.NormalForeground); }

// The qualifier reaches the namespace function; the bare name would find this member, which takes
// no argument.
std::string Program::BlankToLineEnd() const { return frame::BlankToLineEnd(rt::CursorColumn()); }

}  // namespace kr::frame
