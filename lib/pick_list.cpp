// The light-bar pick-list and its redraw from a returned state.
#include "lib/pick_list.h"

#include "lib/alt_key.h"
#include "lib/draw_box.h"
#include "lib/exit_keys.h"
#include "lib/print_row.h"
#include "lib/window_text.h"
#include "platform/runtime/screen/screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace kr::lib {

namespace {

// Shows a boxed list, waits for keys and turns them into a new bar and scroll position or a final
// result. The working values sit in one PickListState inside ListWindow, and PickListRun holds a
// reference to it, so a handled key changes what the drawing methods compute. PickList measures
// the items, fits any given position into them, then repeats: draw, wait, take the marks off,
// handle the key. The marks must go first, because their places derive from the position the key
// may change. RedrawPickList draws once with the same methods and reads no keys.
constexpr char KeyEscape = static_cast<char>(rt::key::Escape);
constexpr char KeyEnter = static_cast<char>(rt::key::Enter);
constexpr std::size_t StateLength = 12;

// Only a to z are changed, whatever the locale, so digits and other characters match only
// themselves in both kinds of search.
char upperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// One list on the screen: its geometry, its items and where the bar is.
class ListWindow {
public:
    ListWindow(std::span<const std::string> items, int top, int left, int lines, bool popupColours,
               std::string_view title)
        : items_(items), top_(top), left_(left), lines_(lines), popup_(popupColours), title_(title),
          off_(title.empty() ? 0 : 2) {}

    PickListState s;  // the list's working values, handed back as its state

    void place(int top, int left) {
        top_ = top;
        left_ = left;
    }

    // Item i (from 1); empty past the end of the table.
    std::string_view item(int i) const {
        if (i < 1 || i > static_cast<int>(items_.size())) return {};
        return items_[static_cast<std::size_t>(i - 1)];
    }
    int upperBound() const { return static_cast<int>(items_.size()); }
    int lines() const { return lines_; }

    void textColours() const { popup_ ? rt::SelectPopupColours() : rt::SelectWindowColours(); }
    void highlightColours() const { popup_ ? rt::SelectPopupHighlight() : rt::SelectWindowHighlight(); }

    // The box in the current colours, and the More label on its bottom border.
    void drawBox() const {
        DrawBox(top_, -left_, s.rows, s.width + 6, title_);
        if (!s.more) return;
        // The label holds two blanks after "More": the second, at left_ + width + 1, is the cell
        // that the arrow is written into later. With left_ 33 and width 10 the label starts in
        // column 38 and the arrow stands in column 44.
        put(bottomRow(), left_ + s.width - 5, std::string(1, boxchar::LabelLeft) + "More  " + boxchar::LabelRight);
    }

    // The item lines in the current colours.
    void drawPage() const {
        // Two border characters and an interior of width + 4.
        const int lineLength = s.width + 6;
        for (int j = 1; j <= s.rows; ++j) {
            std::string line(1, boxchar::Vertical);
            line.append(static_cast<std::size_t>(std::max(s.width + 4, 0)), ' ');
            line += boxchar::Vertical;
            std::string_view text = item(s.scrolled + j);
            // A redraw can be given items longer than its state's width; cutting them to the
            // interior keeps the right border in place.
            text = text.substr(0, std::min(text.size(), static_cast<std::size_t>(std::max(s.width + 4, 0))));
            const int length = static_cast<int>(text.size());
            // Position in the line from 1, half of lineLength - length + 2 with a half going to
            // the even side. For width 12, an item of 11 gives 9 / 2 = 4.5, so 4; an item of 9
            // gives 5.5, so 6. The minimum of 2 keeps the left border.
            const int position = std::max(HalfToEven(lineLength - length + 2), 2);
            line.replace(static_cast<std::size_t>(position - 1), text.size(), text);
            int row = top_ + off_ + j;
            if (row >= 1 && row <= rt::ScreenRows) PrintRow(row, left_, FitToRow(left_, line));
        }
    }

    // False for an empty list, where rows is 0, and for a redrawn state whose current item lies
    // outside its window; the bar is then neither drawn nor cleared.
    bool barVisible() const {
        const int line = s.current - s.scrolled;
        return line >= 1 && line <= s.rows;
    }

    // The bar's colour over the current line, optionally with its markers.
    void drawBar(bool markers) const {
        if (!barVisible()) return;
        rt::SelectBarColours();
        paint(barRow(), left_ + 1, s.width + 4);
        if (!markers) return;
        rt::SelectBarMarkerColours();
        put(barRow(), left_ + 1, std::string(1, boxchar::MarkerRight));
        put(barRow(), left_ + s.width + 4, std::string(1, boxchar::MarkerLeft));
    }

    // The scroll mark on the right border and the arrow on the bottom border.
    void drawScrollMarks() const {
        if (!s.more) return;
        highlightColours();
        put(top_ + off_ + markLine(), rightColumn(), std::string(1, boxchar::ScrollMark));
        textColours();
        // Here the arrow follows the scroll position, not the bar: down at the top of the list, up
        // when the last item is on the window's last line, both ways in between.
        const char arrow = s.scrolled == 0                  ? boxchar::ArrowDown
                           : s.scrolled == s.count - s.rows ? boxchar::ArrowUp
                                                            : boxchar::ArrowUpDown;
        put(bottomRow(), left_ + s.width + 1, std::string(1, arrow));
    }

    // The marks of the last key wait taken away again.
    void clearMarks() const {
        textColours();
        if (s.more) put(top_ + off_ + markLine(), rightColumn(), std::string(1, boxchar::Vertical));
        if (!barVisible()) return;
        paint(barRow(), left_ + 1, s.width + 4);
        // No item text is lost here: in a live list no item is longer than width, so text starts
        // at the fourth character of the line at the earliest.
        put(barRow(), left_ + 1, " ");
        put(barRow(), left_ + s.width + 4, " ");
    }

    // The arrow of a redrawn list, which follows the current item.
    void drawRedrawArrow() const {
        if (!s.more) return;
        const char arrow = s.current == 1         ? boxchar::ArrowDown
                           : s.current == s.count ? boxchar::ArrowUp
                                                  : boxchar::ArrowUpDown;
        put(bottomRow(), left_ + s.width + 1, std::string(1, arrow));
    }

private:
    // With top_ 6, a title (off_ 2), two items scrolled and item 3 current, the bar is on row 6 +
    // 2 - 2 + 3 = 9.
    int barRow() const { return top_ + off_ - s.scrolled + s.current; }
    int bottomRow() const { return top_ + off_ + s.rows + 1; }
    int rightColumn() const { return left_ + s.width + 5; }
    // Scales the current item to a window line, rounding down. With 12 items and 10 lines, item 3
    // gives 2 * 10 / 12 + 1 = 2 and item 12 gives 10. The test for 0 avoids a division by zero.
    int markLine() const { return s.count == 0 ? 1 : (s.current - 1) * lines_ / s.count + 1; }

    static void put(int row, int column, std::string_view text) {
        if (row < 1 || row > rt::ScreenRows || column < 1) return;
        rt::PrintAt(row, column, FitToRow(column, text));
    }
    static void paint(int row, int column, int count) {
        if (row < 1 || row > rt::ScreenRows || column < 1 || column > rt::ScreenColumns) return;
        rt::MoveCursor(row, column);
        // The count is cut at the right edge of the screen so that painting does not run past the
        // row.
        rt::PaintAttributes(std::min(count, rt::ScreenColumns - column + 1));
    }

    std::span<const std::string> items_;
    int top_;
    int left_;
    int lines_;
    bool popup_;
    std::string_view title_;
    int off_;
};

// What the window needs drawn before the next key wait.
enum class Redraw { Frame, Page, Bar };

// Applies keys to the window's state and remembers the prefix typed so far. It keeps references,
// so the window must outlive it.
class PickListRun {
public:
    explicit PickListRun(ListWindow& w) : w_(w), s_(w.s) {}

    // One key; returns the list's result when the key ends the list.
    std::optional<int> handle(const std::string& key, Redraw& redraw) {
        if (key.size() == 1 && key[0] == KeyEscape) return 0;
        if (key.size() == 1 && key[0] == KeyEnter) return s_.current;
        if (const auto plain = TranslateAltKey(key)) {
            prefixSearch(*plain);
            redraw = Redraw::Frame;
            return std::nullopt;
        }
        if (key.size() == 1) {
            const char c = upperLetter(key[0]);
            if (typed_.empty()) {
                firstCharacterJump(c);
                redraw = Redraw::Page;
            } else {
                prefixSearch(c);
                redraw = Redraw::Frame;
            }
            return std::nullopt;
        }
        // A key that reaches this point ends a running prefix search, even if it is then refused.
        typed_.clear();
        redraw = Redraw::Page;
        if (key.size() == 2 && key[0] == '\0' && move(static_cast<std::uint8_t>(key[1]), redraw))
            return std::nullopt;
        // Movement keys are tried first, so an exit key with the same code would not be reached.
        // Results start at -101, apart from 0 for Esc and the item numbers from 1.
        if (const int n = LookUpExitKey(key); n > 0) return -(100 + n);
        rt::Beep();
        return std::nullopt;
    }

private:
    // The movement keys; false for a key that is none of them.
    bool move(std::uint8_t scan, Redraw& redraw) {
        const int lines = w_.lines();
        switch (scan) {
        case rt::scan::PgUp: {
            // Bar and window move by the same step, so the bar keeps its window line. At the top
            // the step is 0 and nothing moves, without a beep.
            const int step = std::min(lines, s_.scrolled);
            s_.scrolled -= step;
            s_.current -= step;
            return true;
        }
        case rt::scan::PgDn: {
            int step = lines;
            // The last page stays full: 12 items with 10 lines scroll by 12 - 10 - 0 = 2, and a
            // second PgDn by 0. A list of 5 gives -5, which is refused.
            if (s_.scrolled + 2 * lines > s_.count) step = s_.count - lines - s_.scrolled;
            if (step < 0) {
                rt::Beep();
            } else {
                s_.scrolled += step;
                s_.current += step;
            }
            return true;
        }
        case rt::scan::Up:
            if (s_.current <= 1) {
                rt::Beep();
            } else if (--s_.current <= s_.scrolled) {
                --s_.scrolled;
            } else {
                redraw = Redraw::Bar;
            }
            return true;
        case rt::scan::Down:
            if (s_.current >= s_.count) {
                rt::Beep();
            } else if (++s_.current - s_.scrolled > lines) {
                ++s_.scrolled;
            } else {
                redraw = Redraw::Bar;
            }
            return true;
        case rt::scan::Home:
            if (s_.current <= 1) {
                rt::Beep();
            } else if (s_.current == s_.scrolled + 1) {
                s_.current = 1;
                s_.scrolled = 0;
            } else {
                s_.current = s_.scrolled + 1;
                redraw = Redraw::Bar;
            }
            return true;
        case rt::scan::End:
            if (s_.current >= s_.count) {
                rt::Beep();
            } else if (s_.current - s_.scrolled == s_.rows) {
                s_.current = s_.count;
                s_.scrolled = std::max(s_.count - lines, 0);
            } else {
                s_.current = s_.scrolled + s_.rows;
                redraw = Redraw::Bar;
            }
            return true;
        default:
            return false;
        }
    }

    // The first character searches from item 1, later ones from the current item, which may still
    // match the longer prefix. There is no wrap, so items above the current one are not found. In
    // CASH, CHECKS, HOME, C finds item 1 and CH then finds item 2.
    void prefixSearch(char c) {
        typed_ += c;
        const int from = typed_.size() > 1 ? s_.current : 1;
        for (int i = std::max(from, 1); i <= w_.upperBound(); ++i) {
            std::string head = rt::FitText(w_.item(i), static_cast<int>(typed_.size()));
            std::transform(head.begin(), head.end(), head.begin(), upperLetter);
            if (head == typed_) {
                s_.current = i;
                // Puts the found item on the last window line, or leaves the list unscrolled if it
                // is among the first lines.
                s_.scrolled = std::max(i - w_.lines(), 0);
                return;
            }
        }
        rt::Beep();
        // After a failed search the bar stays where it is and the next plain character is a
        // first-character jump again.
        typed_.clear();
    }

    void firstCharacterJump(char c) {
        // Visits the other items once, wrapping from the last to the first, and leaves out the
        // current one; if only that one matches, the key is refused. From item 3 of 3, step 1
        // gives (2 + 1) % 3 + 1 = 1. With no items the loop does not run, so there is no modulo by
        // zero.
        for (int step = 1; step < s_.count; ++step) {
            const int i = (s_.current - 1 + step) % s_.count + 1;
            const std::string_view text = w_.item(i);
            const std::size_t first = text.find_first_not_of(' ');
            if (first == std::string_view::npos || upperLetter(text[first]) != c) continue;
            s_.current = i;
            // Scrolls only as far as needed: an item below the window lands on its last line, one
            // above it on its first.
            if (i - s_.scrolled > s_.rows) {
                s_.scrolled = i - w_.lines();
            } else if (i <= s_.scrolled) {
                s_.scrolled = i - 1;
            }
            return;
        }
        rt::Beep();
    }

    ListWindow& w_;
    PickListState& s_;
    std::string typed_;
};

// Current item and scroll position brought into the list when a state passed
// in does not fit it: the current item among the items, the window inside
// the list and over the current item.
void fitState(PickListState& s) {
    // The order matters: the current item is settled first, then the window is limited to the
    // list, then moved over that item. A state of 50 and 40 on 5 shown items becomes item 5 with 0
    // scrolled.
    s.current = std::clamp(s.current, 1, std::max(s.count, 1));
    s.scrolled = std::clamp(s.scrolled, 0, std::max(s.count - s.rows, 0));
    if (s.rows > 0) {
        if (s.current <= s.scrolled) s.scrolled = s.current - 1;
        if (s.current > s.scrolled + s.rows) s.scrolled = s.current - s.rows;
    }
}

std::int16_t get16(std::string_view text, std::size_t at) {
    const auto low = static_cast<std::uint8_t>(text[at]);
    const auto high = static_cast<std::uint8_t>(text[at + 1]);
    // The cast back to a signed type restores negative values: FF FF reads as -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

void put16(std::string& out, int value) {
    const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

}  // namespace

std::string PickListState::text() const {
    std::string out;
    for (int v : {current, scrolled, width, count, rows, more}) put16(out, v);
    return out;
}

std::optional<PickListState> PickListState::fromText(std::string_view text) {
    if (text.size() < StateLength) return std::nullopt;
    return PickListState{get16(text, 0), get16(text, 2), get16(text, 4),
                         get16(text, 6), get16(text, 8), get16(text, 10)};
}

int PickList(const PickListOptions& options, std::span<const std::string> items, std::string& state) {
    const bool keepsScreen = options.style >= 0;
    const std::string saved = keepsScreen ? rt::SaveScreen() : std::string();
    if (options.helpContext != nullptr) *options.helpContext = options.help;

    const int lines = std::max(options.lines, 1);
    ListWindow w(items, options.top, options.left, lines, std::abs(options.style) == 98, options.title);
    PickListState& s = w.s;
    s = PickListState{1, 0, static_cast<int>(options.title.size()), 0, 0, 0};
    int initialItem = 0;
    for (int i = 1; i <= w.upperBound(); ++i) {
        const std::string_view text = w.item(i);
        // The last non-empty item sets the count, so empty items before it are counted and those
        // after it are not.
        if (!text.empty()) s.count = i;
        s.width = std::max(s.width, static_cast<int>(text.size()));
        // The whole text must match, case included; of equal items the first is taken.
        if (initialItem == 0 && !options.initial.empty() && text == options.initial) initialItem = i;
    }
    s.width = std::max(s.width, 10);
    s.rows = std::min(lines, s.count);
    s.more = lines < s.count ? -1 : 0;
    // Only a text of exactly the state's length is read as a state. Just its position is used;
    // width, count and rows come from the items given now.
    if (state.size() == StateLength) {
        const PickListState given = *PickListState::fromText(state);
        s.current = given.current;
        s.scrolled = given.scrolled;
    }
    if (initialItem != 0) {
        s.current = initialItem;
        s.scrolled = std::max(initialItem - lines, 0);
    }
    // Runs after both sources of a position, so that later drawing and moves start with the bar
    // inside the window.
    fitState(s);

    int top = options.top;
    int left = options.left;
    // Centring needs the measured rows and width, so the window is placed only now. Ten rows and a
    // title give 13 - 14 / 2 = 6; width 10 gives 41 - 16 / 2 = 33.
    if (top == 0) top = std::max(13 - (s.rows + 2 + (options.title.empty() ? 0 : 2)) / 2, 1);
    if (left == 0) left = std::max(41 - (s.width + 6) / 2, 1);
    w.place(top, left);

    PickListRun run(w);
    Redraw redraw = Redraw::Frame;
    std::optional<int> result;
    while (!result) {
        w.textColours();
        if (redraw == Redraw::Frame) w.drawBox();
        if (redraw != Redraw::Bar) w.drawPage();
        w.drawBar(true);
        w.drawScrollMarks();
        const std::string key = rt::GetRawKey();
        w.clearMarks();
        redraw = Redraw::Page;
        result = run.handle(key, redraw);
    }

    // Only Esc gives 0, as the current item is at least 1. The caller's state is left as it was.
    if (*result == 0) {
        if (keepsScreen) rt::RestoreScreen(saved);
        return 0;
    }
    // The bar was taken off after the key wait; it is drawn again for a list that stays on the
    // screen.
    w.drawBar(true);
    if (keepsScreen) rt::RestoreScreen(saved);
    if (state != NoPickListState) state = s.text();
    return *result;
}

void RedrawPickList(int top, int left, std::string_view title, std::span<const std::string> items,
                    std::string_view state) {
    const auto given = PickListState::fromText(state);
    if (!given) return;
    ListWindow w(items, top, left, std::max(given->rows, 1), false, title);
    w.s = *given;
    // Values that no list of this screen returns are brought to what can be drawn.
    w.s.width = std::clamp(w.s.width, 10, rt::ScreenColumns - 6);
    // Keeps the box no wider and the item loop no longer than the screen, whatever numbers the
    // state holds.
    w.s.rows = std::clamp(w.s.rows, 0, rt::ScreenRows);
    rt::SelectWindowColours();
    w.drawBox();
    w.drawPage();
    w.drawBar(false);
    // drawBar leaves the bar's colours selected, and the arrow belongs to the border.
    rt::SelectWindowColours();
    w.drawRedrawArrow();
}

}  // namespace kr::lib
