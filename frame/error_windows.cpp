// The run time's two error windows: a run-time error (number, place, text;
// Enter retries, Esc leaves) and a fatal record-manager error (file,
// operation, key, program, status; Esc leaves). Each saves the screen, draws
// a framed box in the popup colours, waits for its keys and puts the screen
// back.
#include "frame/program.h"
#include "platform/runtime/screen/screen.h"

#include <vector>

namespace kr::frame {
namespace {

constexpr int WindowLeft = 10;
constexpr int WindowWidth = 60;

// Text that is shown in the window: CP437 bytes below 32 (the zero byte that
// ends a path, control codes in a key) become blanks.
std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    return out;
}

// Draws the box with a title row, the lines and a key legend; returns the key
// the user closed it with (one of `keys`).
std::string showWindow(std::string_view title, const std::vector<std::string>& lines, std::string_view legend,
                       const std::vector<std::string>& keys) {
    const std::string saved = rt::SaveScreen();
    const std::uint8_t attribute = rt::CurrentAttribute();
    const int height = static_cast<int>(lines.size()) + 5;
    const int top = (rt::ScreenRows - height) / 2 + 1;
    const std::string inner(WindowWidth - 2, static_cast<char>(205));

    rt::SelectPopupColours();
    rt::PrintAt(top, WindowLeft, std::string(1, static_cast<char>(201)) + inner + std::string(1, static_cast<char>(187)));
    auto row = [&](int r, std::string_view text) {
        rt::PrintAt(r, WindowLeft, std::string(1, static_cast<char>(186)) + rt::FitText(" " + std::string(text), WindowWidth - 2) +
                                       std::string(1, static_cast<char>(186)));
    };
    rt::SelectPopupHighlight();
    row(top + 1, title);
    rt::SelectPopupColours();
    row(top + 2, "");
    int r = top + 3;
    for (const auto& line : lines) row(r++, printable(line));
    row(r++, legend);
    rt::PrintAt(r, WindowLeft, std::string(1, static_cast<char>(200)) + inner + std::string(1, static_cast<char>(188)));

    std::string key;
    for (;;) {
        key = rt::ReadKey();
        bool accepted = false;
        for (const auto& k : keys) accepted = accepted || key == k;
        if (accepted) break;
        rt::Beep();
    }
    rt::RestoreScreen(saved);
    rt::SetCurrentAttribute(attribute);
    return key;
}

}  // namespace

std::string Program::ShowRuntimeErrorWindow(int number, std::string_view place, std::string_view detail) {
    AlertUser();
    std::vector<std::string> lines = {
        "Error " + std::to_string(number) + ": " + std::string(detail),
        "At: " + std::string(place),
        "Program: " + ProgramTitle() + " (" + name_ + ")",
    };
    return showWindow("RUN-TIME ERROR", lines, "<Enter>=Retry,   <Esc>=Abort/Exit",
                      {block_.KeyEnter.empty() ? std::string("\r") : block_.KeyEnter,
                       block_.KeyEscape.empty() ? std::string("\x1b") : block_.KeyEscape});
}

void Program::ShowFileErrorWindow(int slot, int op, int keyNumber, std::string_view key, std::string_view fileName,
                                  std::string_view detail, int status) {
    AlertUser();
    std::vector<std::string> lines = {
        "File: " + std::string(fileName) + "  (file no. " + std::to_string(slot) + ")",
        "Operation: " + std::to_string(op) + "   Key no.: " + std::to_string(keyNumber),
        "Key: " + std::string(key.substr(0, 45)),
        "Program: " + ProgramTitle() + " (" + name_ + ")",
        "Status: " + std::to_string(status),
    };
    if (!detail.empty()) lines.push_back(std::string(detail));
    showWindow("RECORD MANAGER ERROR", lines, "<Esc>=Exit",
               {block_.KeyEscape.empty() ? std::string("\x1b") : block_.KeyEscape});
}

}  // namespace kr::frame
