// The entry screen and its pages: the painter of the page, the fields, the
// totals line and the two bottom lines, and the page change with its saving
// and loading of the work file.
#include "entry/entry_program.h"

#include "frame/numeric_helpers.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/print_picture.h"

namespace kr::entry {

namespace {

std::string repeated(int count, unsigned char c) { return std::string(static_cast<std::size_t>(count), static_cast<char>(c)); }
std::string one(unsigned char c) { return std::string(1, static_cast<char>(c)); }

constexpr unsigned char HorizontalLine = 196;
constexpr unsigned char VerticalLine = 179;
constexpr unsigned char TeeDown = 194;
constexpr unsigned char TeeUp = 193;
// Each of these is the column just left of a field's data: 7 before field 2 at column 8, 69 before
// field 10 at column 70. Fields 3, 4 and 8 are left out because a "/" or "-" stands before them
// instead of a vertical line.
constexpr int FieldSeparatorColumns[] = {7, 16, 19, 47, 57, 69};

}  // namespace

// Paints the frame and the totals but no line text; beginBatch calls displayPageLines after it for
// that.
void EntryProgram::drawEntryScreen() {
    // Called after every page change, when the pages around the current one
    // are in the work file.
    recomputeOtherPages();
    prog_.UseNormalColours();
    prog_.ClearDisplay();
    const std::string& title = prog_.ProgramTitle();
    // Centres the title on 80 columns: "TRANSACTION ENTRY" has 17 characters, so (80 - 17) / 2
    // gives 31 blanks and the title starts in column 32.
    rt::PrintAt(1, 1, std::string(static_cast<std::size_t>((80 - static_cast<int>(title.size())) / 2), ' ') + title);
    prog_.UseHighlightColours();
    rt::PrintAt(1, 70, rt::printUsing("PAGE ##", {page_}));
    rt::PrintAt(2, 1, repeated(79, HorizontalLine));
    prog_.UseReverseColours();
    rt::PrintAt(3, 1, ColumnHeading);
    prog_.UseHighlightColours();
    rt::PrintAt(4, 1, repeated(79, HorizontalLine));
    rt::PrintAt(22, 1, repeated(79, HorizontalLine));
    for (int column : FieldSeparatorColumns) {
        rt::PrintAt(4, column, one(TeeDown));
        rt::PrintAt(22, column, one(TeeUp));
    }
    // Rows 5 to 21 are the 17 lines of the page. The loop starts at field 2 because each mark goes
    // in the column before its field, and field 1 begins in column 1.
    for (int row = 5; row <= 21; ++row) {
        for (int f = 2; f <= FieldCount; ++f) {
            const unsigned char mark = (f == 3 || f == 4) ? '/' : f == 8 ? '-' : VerticalLine;
            rt::PrintAt(row, Field(f).column - 1, one(mark));
        }
    }
    rt::PrintAt(22, 27, one(TeeDown));
    rt::PrintAt(22, 53, one(TeeDown));
    prog_.UseReverseColours();
    rt::PrintAt(23, 1, std::string(79, ' '));
    prog_.UseHighlightColours();
    rt::PrintAt(23, 26, " " + one(VerticalLine) + " ");
    rt::PrintAt(23, 52, " " + one(VerticalLine) + " ");
    showTotals();
}

void EntryProgram::showTotals() {
    prog_.UseReverseColours();
    // The text fills columns 28 to 52, right up to the bar in column 53; the credits then take 54
    // to 79. A wider picture would run over the bar.
    rt::PrintAt(23, 28, rt::printUsing("TOTAL DEBITS:#,###,###.##", {totals_.debits}));
    rt::PrintAt(23, 54, rt::printUsing("TOTAL CREDITS:#,###,###.##", {totals_.credits}));
    prog_.UseNormalColours();
}

// Nothing is cleared first, so a short text would leave the end of the previous message standing;
// the look-ups pad theirs with blanks for this reason.
void EntryProgram::showRow23Message(std::string_view text) {
    prog_.UseReverseColours();
    rt::PrintAt(23, 1, text);
    prog_.UseNormalColours();
}

// n counts lines from 1. Without `full` the last maskLength characters are not printed: the
// 30-character description shows 27, which end in column 46 and leave the separator in 47 alone.
void EntryProgram::showField(int f, int n, int foreground, int background, bool full) {
    const FieldSpec& s = Field(f);
    prog_.UseChosenColours(foreground, background);
    const std::string text = FieldText(lines_[static_cast<std::size_t>(n - 1)], f);
    rt::PrintAt(s.row + n - 1, s.column, full ? text : text.substr(0, static_cast<std::size_t>(s.length - s.maskLength)));
}

void EntryProgram::showCurrentFieldEdited() {
    // The normal colours are passed the wrong way round on purpose, so the edited field stands out
    // in reverse.
    showField(field_, line_, b_.NormalBackground, b_.NormalForeground, showFull_);
    pages_.PlaceFieldCursor();
}

void EntryProgram::displayPageLines() { pages_.DisplayPageLines(); }

void EntryProgram::drawBottomLines() {
    pages_.DrawBottomLines();
    prog_.UseNormalColours();
}

void EntryProgram::changePage(int target) {
    pages_.TargetPage = target;
    pages_.ChangePage();
}

void EntryProgram::recomputeOtherPages() {
    otherPages_ = {};
    for (int p = 1; p <= lastPage_; ++p) {
        if (p == page_) continue;
        for (int i = 1; i <= LinesPerPage; ++i)
            otherPages_.add(LineTotals(pages_.ReadWorkLine(static_cast<long>(p - 1) * LinesPerPage + i)));
    }
    refreshTotals();
}

// Rebuilds the totals from the other pages' sum and the 17 lines in memory, so repeated calls
// never count a line twice. While an amount is being changed its line is left out, since a
// half-typed number would show a wrong total.
void EntryProgram::refreshTotals() {
    totals_ = otherPages_;
    for (int n = 1; n <= LinesPerPage; ++n) {
        if (amountPending_ && n == line_) continue;
        totals_.add(LineTotals(lines_[static_cast<std::size_t>(n - 1)]));
    }
}

// Keeps two bytes for each cell, the character and then its colour attribute. It has to run before
// the field is drawn in full, or it would save the field's own text instead of what lies beneath.
void EntryProgram::saveMaskCells() {
    const FieldSpec& s = Field(field_);
    maskCells_.clear();
    for (int c = 0; c < s.maskLength; ++c) {
        maskCells_ += static_cast<char>(rt::CharacterAt(s.row + line_ - 1, s.maskColumn + c));
        maskCells_ += static_cast<char>(rt::AttributeAt(s.row + line_ - 1, s.maskColumn + c));
    }
}

void EntryProgram::restoreMaskCells() {
    const FieldSpec& s = Field(field_);
    const std::uint8_t kept = rt::CurrentAttribute();
    // Byte pairs go back to cells by c / 2: bytes 4 and 5 belong to the third cell, maskColumn +
    // 2. line_ and field_ must still be those of the save. With nothing saved the loop does not
    // run, so a second call is harmless.
    for (std::size_t c = 0; c + 1 < maskCells_.size(); c += 2) {
        rt::SetCurrentAttribute(static_cast<std::uint8_t>(maskCells_[c + 1]));
        rt::PrintAt(s.row + line_ - 1, s.maskColumn + static_cast<int>(c / 2), maskCells_.substr(c, 1));
    }
    rt::SetCurrentAttribute(kept);
    maskCells_.clear();
}

}  // namespace kr::entry
