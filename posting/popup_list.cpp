// The pick-list of interface posting: geometry, painting and keys.
#include "posting/popup_list.h"

#include "frame/numeric_helpers.h"

#include <cctype>
#include <cmath>

namespace kr::posting {
namespace {

// Halves go to the even neighbour under the default rounding mode: three items give 13.5 and so
// row 14, five give 12.5 and so row 12.
int roundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// Pads the centred text with blanks to width + 2 columns, so a repaint covers all that stood there
// before; longer text is not cut.
std::string PaintListLine(std::string_view text, int width) {
    const int left = frame::CentreColumn(width, text) + 1;
    std::string line(static_cast<std::size_t>(left > 0 ? left : 0), ' ');
    line += std::string(text);
    const int total = width + 2;
    if (static_cast<int>(line.size()) < total) line.append(static_cast<std::size_t>(total) - line.size(), ' ');
    return line;
}

// Item numbers, `current` included, count from 1, and the list needs at least one item. The loop
// ends only at Enter, or at Esc when `escAllowed`; the second value returned tells which.
PopupChoice SelectFromPopupList(frame::Program& p, const std::vector<std::string>& items, int width,
                                const std::string& title, int current, bool escAllowed) {
    const frame::CommonBlock& b = p.block();
    const int n = static_cast<int>(items.size());
    const int top = roundHalfEven((24.0 - n) / 2.0 + 3);
    const int left = roundHalfEven((78.0 - width) / 2.0);

    // Title, blank row and items fill the frame's inside, width + 4 columns.
    p.UseReverseColours();
    p.PositionCursor(top - 2, left);
    p.ShowMessageText(PaintListLine(title, width + 2));
    p.PositionCursor(top - 1, left);
    p.ShowMessageText(std::string(static_cast<std::size_t>(width + 4), ' '));
    for (int i = 0; i < n; ++i) {
        p.PositionCursor(top + i, left);
        p.ShowMessageText(PaintListLine(items[static_cast<std::size_t>(i)], width + 2));
    }
    // With three items and top 14 the frame takes rows 11 to 17: border, title, divider, items,
    // border.
    p.DrawAreaFrame(top - 3, left - 1, width + 6, n + 4);
    // The divider under the title joins both sides of the frame.
    p.UseHighlightColours();
    // Drawn after the frame, since its end characters replace the frame's sides in this row.
    p.PositionCursor(top - 1, left - 1);
    p.ShowMessageText(std::string(1, '\xCC') + std::string(static_cast<std::size_t>(width + 4), '\xCD') + '\xB9');

    // The current item: its text centred in `width` between the markers.
    auto paintCurrent = [&] {
        // Marker, width + 2 columns of text and marker fill the same width + 4 columns as a plain
        // line.
        p.PositionCursor(top + current - 1, left);
        p.UseMarkerColours();
        p.ShowMessageText(std::string(1, '\x10'));
        p.UseHighlightColours();
        p.ShowMessageText(PaintListLine(items[static_cast<std::size_t>(current - 1)], width));
        p.UseMarkerColours();
        p.ShowMessageText(std::string(1, '\x11'));
    };
    auto paintPlain = [&] {
        p.UseReverseColours();
        p.PositionCursor(top + current - 1, left);
        p.ShowMessageText(PaintListLine(items[static_cast<std::size_t>(current - 1)], width + 2));
    };
    for (;;) {
        // Wraps Up from the first item and Down from the last, and brings a starting value outside
        // the list into range before it is used as an index.
        if (current < 1) current = n;
        if (current > n) current = 1;
        paintCurrent();
        const std::string k = p.WaitForKey();
        const int previous = current;
        if (k == b.KeyEnter) return {current, false};
        if (k == b.KeyEscape) {
            if (escAllowed) return {current, true};
            continue;
        }
        if (k == b.KeyCode[11])  // Up
            --current;
        else if (k == b.KeyCode[12])  // Down
            ++current;
        else if (k == b.KeyHome)
            current = 1;
        else if (k == b.KeyEnd)
            current = n;
        else if (k.size() == 1 && static_cast<unsigned char>(k[0]) < 128 && std::isprint(static_cast<unsigned char>(k[0]))) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
            int found = 0;
            // Starts at the item after the current one and comes to the current one last: from
            // item 2 of 3 the order is 3, 1, 2. Repeating a letter thus steps through the items
            // that share it.
            for (int step = 1; step <= n && found == 0; ++step) {
                const int i = (current - 1 + step) % n + 1;
                if (!items[static_cast<std::size_t>(i - 1)].empty() && items[static_cast<std::size_t>(i - 1)][0] == c)
                    found = i;
            }
            if (found == 0) continue;
            current = found;
        } else {
            continue;
        }
        // paintPlain works on `current`, so the old item is put back while its markers are erased.
        // The new value may still be 0 or n + 1 here and must not index the list before the loop's
        // start corrects it.
        const int next = current;
        current = previous;
        paintPlain();
        current = next;
    }
}

}  // namespace kr::posting
