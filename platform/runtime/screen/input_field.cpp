// InputField, the prompt service: a prompt on its row, then either nothing
// more (display only) or an input area edited until an ending key.
#include "platform/runtime/screen/colours.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/screen/screen_core.h"
#include "platform/runtime/values/blank_text.h"

#include <algorithm>

namespace kr::rt {

namespace {

// Draws a prompt and, unless it is for display only, runs an edit loop over a fixed-width area
// beside it. EditArea holds the text and cursor without touching the screen; InputField redraws
// the area before each key and decides what the key means. Enter and Escape are looked at first,
// then editing keys, then the caller's ending keys, which count only as one-character strings;
// other keys beep. The attribute is put back after each drawing, the cursor's visibility at the
// end.
bool isEndingKey(std::uint8_t code, std::span<const std::string> keyCode) {
    return std::any_of(keyCode.begin(), keyCode.end(), [code](const std::string& k) {
        return k.size() == 1 && static_cast<std::uint8_t>(k[0]) == code;
    });
}

// The input area being edited: `width` cells, the cursor at `pos` (0 to width).
class EditArea {
public:
    // FitText gets the parameter, not width_: text_ is declared first and so is initialized first.
    EditArea(std::string_view initial, int width) : text_(FitText(initial, width)), width_(width) {}

    const std::string& text() const { return text_; }
    int pos() const { return pos_; }

    // False when the key is not an editing key; `refused` when it is one but
    // cannot act here.
    bool apply(std::uint8_t code, bool& refused) {
        refused = false;
        if (code >= 32 && code < 127) {
            // The first character typed replaces the default answer, while an editing key before
            // it keeps the default: with "ABC", typing X gives "X", but Right and then X gives
            // "AXC".
            if (fresh_) {
                text_.assign(static_cast<std::size_t>(width_), ' ');
                pos_ = 0;
            }
            fresh_ = false;
            // After the last cell is filled pos_ equals width_, and further characters are
            // refused.
            if (pos_ >= width_) {
                refused = true;
            } else {
                if (inserting_) {
                    text_.insert(static_cast<std::size_t>(pos_), 1, static_cast<char>(code));
                    // Cuts the text back to its width, so the last character drops out: X inserted
                    // at 1 in "ABCDE" gives "AXBCD".
                    text_.resize(static_cast<std::size_t>(width_));
                } else {
                    text_[static_cast<std::size_t>(pos_)] = static_cast<char>(code);
                }
                ++pos_;
            }
            return true;
        }
        // Applies to unknown keys as well: after them, too, typing no longer clears the default.
        fresh_ = false;
        switch (code) {
        case key::Backspace:
            if (pos_ == 0) {
                refused = true;
            } else {
                --pos_;
                erase();
            }
            return true;
        case key::Del:
            if (pos_ >= width_) refused = true;
            else erase();
            return true;
        case key::Left:
            if (pos_ == 0) refused = true;
            else --pos_;
            return true;
        case key::Right:
            // Only typing brings the cursor past the last cell.
            if (pos_ >= width_ - 1) refused = true;
            else ++pos_;
            return true;
        case key::Home:
            pos_ = 0;
            return true;
        case key::End:
            // Just behind the last non-blank character, but not outside the area: 2 for "AB" in
            // five cells, 4 for "ABCDE".
            pos_ = std::min(static_cast<int>(trimTrailingBlanks(text_).size()), width_ - 1);
            return true;
        case key::Ins:
            inserting_ = !inserting_;
            return true;
        default:
            return false;
        }
    }

private:
    // Closes the gap at pos_ and brings a blank in on the right, so the text stays width_ long.
    void erase() {
        text_.erase(static_cast<std::size_t>(pos_), 1);
        text_.resize(static_cast<std::size_t>(width_), ' ');
    }

    std::string text_;
    int width_;
    int pos_ = 0;
    bool fresh_ = true;
    bool inserting_ = false;
};

}  // namespace

// A display-only call returns an empty result at once. Otherwise the result holds the answer and
// the key that ended the input, where keyEnter and keyEscape can replace the real Enter and
// Escape.
InputResult InputField(int row, int column, std::string_view prompt, int length, const InputOptions& options,
                       std::string_view defaultAnswer, std::string_view title, int,
                       std::span<const std::string> keyCode, std::string_view keyEnter,
                       std::string_view keyEscape) {
    if (options.fourth == 1 && options.second == 0 && options.third == 0) {
        ClearScreen();
        DrawScreenTitle(title);
    }
    const bool displayOnly = options.second == 1 || options.third == 1 || prompt.empty() || length < 1;
    const int r = row == 0 ? ScreenRows : std::clamp(row, 1, ScreenRows);

    int width = displayOnly ? 0 : std::min(length, ScreenColumns);
    // The input area is reserved first and the prompt gets what is left of the row; an area of 80
    // columns leaves it nothing.
    std::string_view shownPrompt = prompt.substr(0, static_cast<std::size_t>(ScreenColumns - width));
    const int total = static_cast<int>(shownPrompt.size()) + width;
    // Column 0 centres prompt and area together: 10 + 20 characters start at column 26.
    int c = column == 0 ? (ScreenColumns - total) / 2 + 1 : std::clamp(column, 1, ScreenColumns);
    // What does not fit up to column 80 is cut: the prompt first keeps its room.
    shownPrompt = shownPrompt.substr(0, static_cast<std::size_t>(ScreenColumns - c + 1));
    // From column 70 there are 11 cells: a prompt of 5 leaves 6 of a wanted 20. The width can come
    // down to 0, in which case only the prompt is shown.
    width = std::min(width, ScreenColumns - c + 1 - static_cast<int>(shownPrompt.size()));

    // Blanks the whole row first, so nothing of a longer earlier prompt stays beside the new one.
    PrintAt(r, 1, std::string(ScreenColumns, ' '));
    MoveCursor(r, c);
    PrintAtCursor(shownPrompt);
    if (displayOnly || width < 1) return {};

    const std::uint8_t promptAttribute = CurrentAttribute();
    const std::uint8_t areaAttribute = colour::reversed(promptAttribute);
    const int areaColumn = c + static_cast<int>(shownPrompt.size());
    const bool wasVisible = CursorVisible();
    EditArea area(defaultAnswer, width);
    InputResult result;
    for (;;) {
        // Drawn before the key is read, so the screen log of a headless run shows the area as
        // edited so far.
        SetCurrentAttribute(areaAttribute);
        PrintAt(r, areaColumn, area.text());
        SetCurrentAttribute(promptAttribute);
        // With the area full the cursor stays on its last cell instead of one column behind it.
        MoveCursor(r, areaColumn + std::min(area.pos(), width - 1));
        detail::setCursorVisible(true);
        const std::string k = ReadKey();
        const auto code = static_cast<std::uint8_t>(k[0]);
        // Enter and Escape are taken before keyCode is looked at, so listing them there has no
        // effect.
        if (code == key::Enter) {
            result.answer = trimTrailingBlanks(area.text());
            // With keyEnter "Y", a blank area answers "Y"; a typed "N" stays the answer, though
            // the key is still "Y".
            if (result.answer.empty()) result.answer = std::string(keyEnter);
            result.key = keyEnter.empty() ? k : std::string(keyEnter);
            break;
        }
        if (code == key::Escape) {
            // The edited text is dropped; answer and key are both the Escape value.
            result.answer = keyEscape.empty() ? k : std::string(keyEscape);
            result.key = result.answer;
            break;
        }
        bool refused = false;
        // Editing keys come before the ending keys, so a printable character in keyCode is typed
        // into the area and does not end the input.
        if (area.apply(code, refused)) {
            if (refused) Beep();
            continue;
        }
        if (isEndingKey(code, keyCode)) {
            result.answer = trimTrailingBlanks(area.text());
            result.key = k;
            break;
        }
        Beep();
    }
    SetCurrentAttribute(areaAttribute);
    PrintAt(r, areaColumn, area.text());
    SetCurrentAttribute(promptAttribute);
    detail::setCursorVisible(wasVisible);
    return result;
}

}  // namespace kr::rt
