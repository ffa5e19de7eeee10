// The framed pick-list in the middle of the screen that interface posting
// chooses its systems from: arrows, Home and End move (wrapping round), a
// letter jumps to the next item beginning with it, Enter takes the current
// item, Esc leaves when allowed.
#pragma once

#include "frame/program.h"

#include <string>
#include <vector>

namespace kr::posting {

struct PopupChoice {
    int item;       // 1-based
    bool escaped;   // left with Esc
};

PopupChoice SelectFromPopupList(frame::Program& p, const std::vector<std::string>& items, int width,
                                const std::string& title, int current, bool escAllowed);

// One text centred in `width` with a blank on each side.
std::string PaintListLine(std::string_view text, int width);

}  // namespace kr::posting
