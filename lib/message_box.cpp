// The modal message box.
#include "lib/message_box.h"

#include "lib/draw_box.h"
#include "lib/draw_legend.h"
#include "lib/print_row.h"
#include "lib/window_text.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/screen/screen.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kr::lib {

namespace {

// The longest line the screen holds: a box of 80 columns has 77 inside its
// borders and the blank in front of the text.
constexpr int MaxWidth = 77;
// The most lines the screen holds: top, lines, divider, legend, bottom.
constexpr int MaxLines = rt::ScreenRows - 4;

// Byte 502 set to 2 and the screen saved while the box is up; both put back
// on the way out, however the wait ends.
class PopupScope {
public:
    explicit PopupScope(rt::CommunicationArea& area)
        : area_(area), kept_(area.readByte(rt::area::kPopupState)), screen_(rt::SaveScreen()) {
        area_.writeByte(rt::area::kPopupState, 2);
    }
    ~PopupScope() {
        rt::RestoreScreen(screen_);
        area_.writeByte(rt::area::kPopupState, kept_);
    }
    PopupScope(const PopupScope&) = delete;
    PopupScope& operator=(const PopupScope&) = delete;

private:
    rt::CommunicationArea& area_;
    int kept_;
    std::string screen_;
};

}  // namespace

void ShowMessageBox(rt::CommunicationArea& area, std::string_view message) {
    if (message.empty()) return;
    PopupScope scope(area);

    std::vector<std::string_view> lines;
    int width = 0;
    for (std::size_t start = 0, end; (end = message.find('~', start)) != std::string_view::npos; start = end + 1) {
        lines.push_back(message.substr(start, end - start));
        width = std::max(width, static_cast<int>(end - start) + 1);
    }
    width = std::clamp(width, 30, MaxWidth);
    if (static_cast<int>(lines.size()) > MaxLines) lines.resize(MaxLines);
    const int count = static_cast<int>(lines.size());

    const int top = HalfToEven(28 - (count + 5));
    const int left = std::max(HalfToEven(78 - width), 1);

    rt::SelectPopupColours();
    DrawBox(-top, left, count, width + 3, "");
    DrawLegend(top, left, "Esc=Continue");
    rt::SelectPopupColours();
    int row = top + 1;
    for (std::string_view line : lines) PrintRow(row, left + 2, rt::FitText(line, width));

    for (;;) {
        rt::Beep();
        if (rt::GetRawKey() == std::string(1, static_cast<char>(rt::key::Escape))) break;
    }
}

}  // namespace kr::lib
