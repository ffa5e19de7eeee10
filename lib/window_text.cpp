// Centring, halving and row fitting for the library's windows.
#include "lib/window_text.h"

#include "platform/runtime/screen/screen.h"

#include <algorithm>

namespace kr::lib {

std::string CentreText(std::string_view text, int width) {
    if (width <= 0) return "";
    const auto w = static_cast<std::size_t>(width);
    if (text.size() >= w) return std::string(text.substr(0, w));
    std::string out((w - text.size()) / 2, ' ');
    out += text;
    out.resize(w, ' ');
    return out;
}

int HalfToEven(int value) {
    // Floor division, then the odd case goes up when the lower neighbour is odd.
    int low = value / 2;
    if (value % 2 != 0 && value < 0) --low;
    if (value % 2 == 0) return low;
    return low % 2 == 0 ? low : low + 1;
}

std::string_view FitToRow(int column, std::string_view text) {
    const int room = rt::ScreenColumns - std::max(column, 1) + 1;
    if (room <= 0) return {};
    return text.substr(0, std::min(text.size(), static_cast<std::size_t>(room)));
}

}  // namespace kr::lib
