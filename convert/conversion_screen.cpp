// The conversion's screen area and its failure message.
#include "convert/conversion_screen.h"

#include "platform/runtime/screen/screen.h"

namespace kr::convert {

// Breaks a failure message into lines of at most MessageWidth characters and shows them from
// MessageRow down, blanking each row first; the screen area can also be cleared as a whole.
std::vector<std::string> MessageLines(std::string_view message) {
    std::vector<std::string> lines;
    std::string rest(message);
    while (rest.size() > MessageWidth) {
        // The comma found sits at MessageWidth - 1 at the latest, so the line still fits with it.
        std::size_t cut = rest.rfind(", ", MessageWidth - 1);
        if (cut != std::string::npos && cut > 0) {
            ++cut;  // the comma ends the line
        } else {
            // A blank right at MessageWidth will do, since it isn't part of the line; a word
            // without a break is cut at the full width.
            cut = rest.rfind(' ', MessageWidth);
            if (cut == std::string::npos || cut == 0) cut = MessageWidth;
        }
        lines.push_back(rest.substr(0, cut));
        const std::size_t next = rest.find_first_not_of(' ', cut);
        rest = next == std::string::npos ? std::string() : rest.substr(next);
    }
    // An empty message still gives one empty line.
    if (!rest.empty() || lines.empty()) lines.push_back(rest);
    return lines;
}

void ClearConversionArea(frame::Program& program) {
    program.UseNormalColours();
    for (int row = 5; row <= 23; ++row) rt::PrintAt(row, 1, std::string(80, ' '));
}

void ShowConversionFailure(frame::Program& program, std::string_view message) {
    const std::vector<std::string> lines = MessageLines(message);
    int row = MessageRow;
    for (const std::string& line : lines) {
        program.PositionCursor(row, 1);
        program.ShowMessageText(program.BlankToLineEnd());
        program.PromptInput(row, 0, line, 0, {0, 0, 1, 0}, "");
        ++row;
    }
}

}  // namespace kr::convert
