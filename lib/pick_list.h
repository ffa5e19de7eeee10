// The light-bar pick-list: a boxed window over one column of items in which
// the user moves a bar, jumps by first character or searches by a typed
// prefix, and chooses a line; and the redraw of a list already closed, from
// the state it returned, so that it stays visible behind a new one.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kr::lib {

// What a list hands back in its 12-character state text: six 16-bit
// little-endian signed integers in this order.
struct PickListState {
    int current = 1;   // the current item, from 1
    int scrolled = 0;  // items scrolled above the window
    int width = 10;    // the longest of the title and the items, at least 10
    int count = 0;     // the index of the last non-empty item
    int rows = 0;      // item lines shown
    int more = 0;      // -1 when there are more items than lines, else 0

    std::string text() const;
    // The values of the first 12 characters; nothing for a shorter text.
    static std::optional<PickListState> fromText(std::string_view text);
    bool operator==(const PickListState&) const = default;
};

inline constexpr std::string_view NoPickListState = "!";

struct PickListOptions {
    int top = 0;    // row of the top border; 0 centres the window
    int left = 0;   // column of the left border; 0 centres the window
    int lines = 10; // item lines wanted in the window
    // Negative: the screen under the list is neither saved nor restored (the
    // list stays on the screen). Absolute value 98: pop-up colours; any other
    // value: window colours.
    int style = 99;
    std::string_view title = {};    // empty: no title bar
    std::string_view initial = {};  // an item text to start on; empty: none
    // The help context for the list, written into the program's help-context
    // variable when one is given (and not set back).
    int help = 0;
    int* helpContext = nullptr;
};

// PickList: items[i - 1] is item i; empty items before the last non-empty one
// are shown as empty lines and can be chosen. `state` in: empty, or a state
// this same list returned (it reopens on the same item and scroll position);
// out, after Enter or an exit key: the state at the end, unless it is
// NoPickListState. Returns the chosen item, 0 for Esc, or -(100 + n) for exit
// key n of the program's exit-key list.
//
// Keys: Enter chooses; Esc leaves; Up, Down, PgUp, PgDn, Home, End move;
// Alt+letter or Alt+digit starts or extends a prefix search (and while one
// is going on any one-character key extends it); otherwise a typed character
// jumps to the next item that begins with it. Refused keys beep.
int PickList(const PickListOptions& options, std::span<const std::string> items, std::string& state);

// RedrawPickList: the list as `state` describes it, at `top` and `left` as
// given (0 is not centred), with its bar but without the bar's markers, keys
// or scroll mark. A state shorter than 12 characters draws nothing.
void RedrawPickList(int top, int left, std::string_view title, std::span<const std::string> items,
                    std::string_view state);

}  // namespace kr::lib
