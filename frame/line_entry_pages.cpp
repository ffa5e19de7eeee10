// Page changes of the line-entry screens: saving and loading a page's lines
// through the work file, and showing them.
#include "frame/line_entry_pages.h"

#include "platform/runtime/dos/dos_layer.h"

#include <stdexcept>

namespace kr::frame {

// Holds one page of lines as fixed-width texts and exchanges it with numbered records of a plain
// file. ChangePage drives the exchange: it saves the page, moves to the target, blanks or loads
// the lines, then repaints. Record access goes through the two workFile_ functions, whose defaults
// turn an error code into a RuntimeError.
LineEntryPages::LineEntryPages(Program& program, int linesPerPage, std::vector<LineEntryField> fields,
                               int lineLength, int workSlot, Painters painters)
    : LinesPerPage(linesPerPage),
      PageLines(static_cast<std::size_t>(linesPerPage), std::string(static_cast<std::size_t>(lineLength), ' ')),
      Fields(std::move(fields)),
      WorkSlot(workSlot),
      program_(program),
      lineLength_(lineLength),
      painters_(std::move(painters)) {
    // Both functions hold this, so the object must stay where it was built. WorkSlot is read at
    // each call, not fixed here.
    workFile_.get = [this](long n) {
        std::string record;
        const int error = rt::dos().files.getRecord(WorkSlot, n, record);
        if (error != 0) throw RuntimeError(error, "GET " + std::to_string(WorkSlot));
        return record;
    };
    workFile_.put = [this](long n, const std::string& record) {
        const int error = rt::dos().files.putRecord(WorkSlot, n, record);
        if (error != 0) throw RuntimeError(error, "PUT " + std::to_string(WorkSlot));
    };
}

std::string LineEntryPages::fieldText(int f, int n) const {
    const LineEntryField& fd = field(f);
    const std::string& text = PageLines.at(static_cast<std::size_t>(n - 1));
    return text.substr(static_cast<std::size_t>(fd.start - 1), static_cast<std::size_t>(fd.length));
}

void LineEntryPages::setFieldText(int f, int n, std::string_view text) {
    const LineEntryField& fd = field(f);
    // Cutting and padding to the exact field length keeps the line's length and the neighbouring
    // fields in place: with length 5, "ABCDEFG" is stored as "ABCDE" and "AB" gets three blanks.
    std::string value(text.substr(0, static_cast<std::size_t>(fd.length)));
    value.resize(static_cast<std::size_t>(fd.length), ' ');
    line(n).replace(static_cast<std::size_t>(fd.start - 1), value.size(), value);
}

long LineEntryPages::recordNumber(int lineOnPage) const {
    return static_cast<long>(CurrentPage - 1) * LinesPerPage + lineOnPage;
}

void LineEntryPages::ChangePage() {
    if (TargetPage < 1) {
        TargetPage = 1;
        return;
    }
    // Saving must come before CurrentPage changes, because recordNumber works from CurrentPage and
    // the old lines would otherwise land in the new page's records.
    SavePageToWorkFile();
    CurrentPage = TargetPage;
    if (TargetPage > LastPage) {
        LastPage = TargetPage;
        // The new page is blanked in memory only; its records are written at the next save.
        for (std::string& l : PageLines) l.assign(static_cast<std::size_t>(lineLength_), ' ');
    } else {
        LoadPageFromWorkFile();
    }
    if (painters_.drawEntryScreen) painters_.drawEntryScreen();
    DisplayPageLines();
    DrawBottomLines();
}

void LineEntryPages::SavePageToWorkFile() {
    const int length = program_.block().RecordLength[static_cast<std::size_t>(WorkSlot)];
    for (int i = 1; i <= LinesPerPage; ++i) {
        std::string record = line(i);
        // The slot's record length may differ from the line length, so the copy is cut or padded
        // to it. A length of 0 or less writes the line as it is.
        if (length > 0) record.resize(static_cast<std::size_t>(length), ' ');
        workFile_.put(recordNumber(i), record);
    }
}

void LineEntryPages::LoadPageFromWorkFile() {
    for (int i = 1; i <= LinesPerPage; ++i) line(i) = ReadWorkLine(recordNumber(i));
}

std::string LineEntryPages::ReadWorkLine(long n) const {
    std::string record = workFile_.get(n);
    record.resize(static_cast<std::size_t>(lineLength_), ' ');
    return record;
}

void LineEntryPages::WriteWorkLine(long n, const std::string& text) const { workFile_.put(n, text); }

void LineEntryPages::DisplayPageLines() {
    program_.UseNormalColours();
    const CommonBlock& b = program_.block();
    for (int n = 1; n <= LinesPerPage; ++n) {
        // Blank lines are skipped, not cleared on the screen, so ChangePage redraws the entry
        // screen first.
        if (line(n).find_first_not_of(' ') == std::string::npos) continue;
        for (int f = 1; f <= static_cast<int>(Fields.size()); ++f)
            if (painters_.showCurrentField) painters_.showCurrentField(f, n, b.NormalForeground, b.NormalBackground);
    }
}

}  // namespace kr::frame
