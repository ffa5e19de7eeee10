// Field routines of the line-entry screens: an amount's field text, clearing
// a field when typing starts, the cursor in a field, and the bottom lines.
#include "frame/line_entry_pages.h"

#include "frame/numeric_helpers.h"
#include "lib/number_text.h"
#include "platform/runtime/screen/screen.h"

#include <algorithm>
#include <cmath>

namespace kr::frame {

std::string LineEntryPages::FormatAmountField(double amount, double precision) const {
    const std::size_t length = static_cast<std::size_t>(field(CurrentField).length);
    std::string text(length, ' ');
    const double rounded = RoundToPrecision(amount, precision);
    // Tested after rounding, so -0.004 at precision 100 gives blanks.
    if (std::fabs(rounded) < 0.001) return text;
    std::string number = lib::NumberText(rounded);
    if (rounded >= 0 && !number.empty()) number.erase(0, 1);
    text.replace(0, std::min(length, number.size()), number.substr(0, length));
    return text;
}

void LineEntryPages::ClearFieldText() {
    const LineEntryField& fd = field(CurrentField);
    if (fd.length <= 1) return;
    const std::string blanks(static_cast<std::size_t>(fd.length - 1), ' ');
    rt::PrintAt(fd.row + CurrentLine - 1, fd.dataColumn + 1, blanks);
    // The 1-based start used as a 0-based index is the field's second character: start 7 gives
    // index 7, the eighth of the line.
    line(CurrentLine).replace(static_cast<std::size_t>(fd.start), blanks.size(), blanks);
}

void LineEntryPages::PlaceFieldCursor() {
    program_.UseReverseColours();
    const LineEntryField& fd = field(CurrentField);
    rt::MoveCursor(fd.row + CurrentLine - 1, fd.dataColumn + CursorOffset - 1);
    rt::ShowCursor(program_.block().CursorStartLine, program_.block().CursorStopLine);
}

void LineEntryPages::DrawBottomLines() {
    program_.UseHighlightColours();
    rt::PrintAt(24, 1, std::string(79, static_cast<char>(196)));
    program_.UseReverseColours();
    rt::PrintAt(25, 1, std::string(79, ' '));
    // An index outside HelpTexts leaves the row blank.
    const std::string help =
        HelpIndex >= 0 && HelpIndex < static_cast<int>(HelpTexts.size()) ? HelpTexts[static_cast<std::size_t>(HelpIndex)] : "";
    rt::PrintAt(25, 1, std::string(static_cast<std::size_t>(CentreColumn(80, help)), ' ') + help);
}

}  // namespace kr::frame
