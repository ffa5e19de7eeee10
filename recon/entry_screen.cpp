// The reconciliation entry screen: the page with its column heading and
// separators, the fields of a line, and the current line shown in its own
// colours with the bank field in reverse.
#include "recon/entry_program.h"

#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/print_picture.h"
#include "recon/entry_line.h"

namespace kr::recon {
namespace {

constexpr unsigned char HorizontalLine = 196;
constexpr unsigned char VerticalLine = 179;
constexpr unsigned char TeeDown = 194;
constexpr int FirstRow = 5;

std::string one(unsigned char c) { return std::string(1, static_cast<char>(c)); }

}  // namespace

void ReconEntryProgram::drawEntryScreen() {
    prog_.UseNormalColours();
    prog_.ClearDisplay();
    const std::string& title = prog_.ProgramTitle();
    rt::PrintAt(1, 1, std::string(static_cast<std::size_t>((80 - static_cast<int>(title.size())) / 2), ' ') + title);
    prog_.UseHighlightColours();
    rt::PrintAt(1, 70, rt::printUsing("PAGE ##", {page_}));
    rt::PrintAt(2, 1, std::string(79, static_cast<char>(HorizontalLine)));
    prog_.UseReverseColours();
    rt::PrintAt(3, 1, EntryColumnHeading);
    prog_.UseHighlightColours();
    rt::PrintAt(4, 1, std::string(79, static_cast<char>(HorizontalLine)));
    for (int f = 2; f <= EntryFieldCount; ++f) rt::PrintAt(4, EntryField(f).column - 2, one(TeeDown));
    for (int row = FirstRow; row < FirstRow + EntryLinesPerPage; ++row) drawSeparators(row);
    prog_.UseNormalColours();
}

void ReconEntryProgram::drawSeparators(int row) {
    prog_.UseHighlightColours();
    for (int f = 2; f <= EntryFieldCount; ++f) rt::PrintAt(row, EntryField(f).column - 2, one(VerticalLine));
}

void ReconEntryProgram::showField(int f, int n) {
    rt::PrintAt(FirstRow + n - 1, EntryField(f).column, pages_.fieldText(f, n));
}

void ReconEntryProgram::showBankField() {
    prog_.UseReverseColours();
    showField(BankField, line_);
    pages_.PlaceFieldCursor();
}

// The row as it stands on the screen, columns 1 to 69, written again in
// the current-line colours; the bank field in reverse, the cursor at its
// first position.
void ReconEntryProgram::enterLine() {
    offset_ = 1;
    const int row = FirstRow + line_ - 1;
    std::string cells;
    for (int c = 1; c <= 69; ++c) cells += static_cast<char>(rt::CharacterAt(row, c));
    prog_.UseChosenColours(b_.CurrentLineForeground, b_.NormalBackground);
    rt::PrintAt(row, 1, cells);
    showBankField();
}

void ReconEntryProgram::leaveLine() {
    const int row = FirstRow + line_ - 1;
    std::string cells;
    for (int c = 1; c <= 69; ++c) cells += static_cast<char>(rt::CharacterAt(row, c));
    prog_.UseNormalColours();
    rt::PrintAt(row, 1, cells);
    drawSeparators(row);
    prog_.UseNormalColours();
    showField(BankField, line_);
}

void ReconEntryProgram::drawBottomLines() {
    pages_.DrawBottomLines();
    prog_.UseNormalColours();
}

}  // namespace kr::recon
