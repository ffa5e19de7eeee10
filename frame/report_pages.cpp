// The report writer: page heading, page fill, abort check and the end of a
// report on the report output.
#include "frame/report_pages.h"

#include "frame/numeric_helpers.h"
#include "lib/type_ahead.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/dos/time_of_day.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/print_picture.h"

namespace kr::frame {

// Prints a report page by page to an already open plain file, with LineNumber as the shared count
// of where the page stands. PrintPageHeading sets the count, the caller raises it for its body
// lines, and AdvancePage fills the page from it. A report runs from PrintPageHeading through body
// lines and CheckAbortPrint calls to FinishReport, or ends in CheckAbortPrint when the user
// confirms. A failed write leaves as a RuntimeError.
ReportPageValues PageValuesOf(const ReportHandOver& h) {
    return ReportPageValues{h.OutputDevice, h.PageLength, h.WidthMode, h.PrinterNumber, ReportOutputFile};
}

// The default key poll holds a reference to the program, as the writer itself does, so the program
// must outlive the writer and its copies.
ReportWriter::ReportWriter(Program& program, ReportPageValues values)
    : TimeOfDay(rt::TimeOfDay), PollKey([&program] { return program.PollKey(); }), program_(program), values_(values) {}

std::string ReportWriter::AtColumn(std::string line, int column, std::string_view text) {
    // The text starts at `column` (from 1), or right after what the line
    // already holds when it reaches past that column.
    if (column > 1 && line.size() < static_cast<std::size_t>(column - 1)) line.resize(static_cast<std::size_t>(column - 1), ' ');
    line += text;
    return line;
}

void ReportWriter::PrintText(std::string_view text) {
    const int error = rt::dos().files.write(values_.FileNumber, text);
    if (error != 0) throw RuntimeError(error, "PRINT #" + std::to_string(values_.FileNumber));
}

void ReportWriter::PrintLine(std::string_view text) {
    const int error = rt::dos().files.writeLine(values_.FileNumber, text);
    if (error != 0) throw RuntimeError(error, "PRINT #" + std::to_string(values_.FileNumber));
}

// Leaves the cursor at row 1, column 1 with the normal colours set; a caller that needs its old
// cursor position must save it first, as CheckAbortPrint does.
void ReportWriter::ShowAbortNotice() {
    program_.ShowStatusLine(2, "");
    program_.UseReverseColours();
    rt::PrintAt(25, 1, AbortPrintNotice);
    program_.UseNormalColours();
    program_.PositionCursor(1, 1);
}

void ReportWriter::PrintPageHeading() {
    if (Started == 0) {
        Started = 1;
        PageNumber = 1;
    } else {
        // Fills the old page from the caller's LineNumber, so a body line left uncounted makes
        // that page one line too long.
        AdvancePage();
    }
    ShowAbortNotice();
    const CommonBlock& b = program_.block();

    const std::string title = Title.substr(0, static_cast<std::size_t>(Width > 18 ? Width - 18 : 0));
    const int titleColumn = CentreColumn(Width, title);
    // With a date of eight characters, titleColumn - 9 blanks put the title at titleColumn: 48
    // blanks for column 57. At column 9 or below the title follows the date directly.
    std::string line = b.ProcessingDate + std::string(static_cast<std::size_t>(titleColumn > 9 ? titleColumn - 9 : 0), ' ') + title;
    if (line.size() < static_cast<std::size_t>(Width - 8)) line.resize(static_cast<std::size_t>(Width - 8), ' ');
    PrintLine(line + rt::printUsing("PAGE ###", {PageNumber}));

    PrintLine(AtColumn(TimeOfDay(), CentreColumn(Width, b.CompanyName), b.CompanyName));
    LineNumber = 3;

    if (values_.OutputDevice != 2 && b.PrintCompanyAddress == 1) {
        PrintLine(AtColumn("", CentreColumn(Width, b.CompanyAddress), b.CompanyAddress));
        PrintLine(AtColumn("", CentreColumn(Width, b.CompanyCityLine), b.CompanyCityLine));
        LineNumber += 2;
    }

    if (!LeftText.empty() || !CentredText.empty() || !RightText.empty()) {
        std::string sub = LeftText;
        if (!CentredText.empty()) sub = AtColumn(sub, CentreColumn(Width, CentredText), CentredText);
        if (!RightText.empty()) {
            const int rightColumn = Width - static_cast<int>(RightText.size()) + 1;
            sub = AtColumn(sub, rightColumn, RightText);
        }
        PrintLine(sub);
        LineNumber += 1;
    }

    const std::string rule(static_cast<std::size_t>(Width > 0 ? Width : 0), '=');
    PrintLine(rule);
    LineNumber += 1;

    // An empty first heading line drops the whole block, even when the other two hold text.
    if (!HeadingLine[0].empty()) {
        for (const std::string& heading : HeadingLine) {
            if (heading.empty()) continue;
            PrintLine(heading);
            LineNumber += 1;
        }
        PrintLine(rule);
        LineNumber += 1;
    }
}

void ReportWriter::AdvancePage() {
    for (; LineNumber <= values_.PageLength; ++LineNumber) PrintLine("");
    PageNumber += 1;
}

void ReportWriter::WriteClosingStrings() {
    const CommonBlock& b = program_.block();
    const int p = values_.PrinterNumber;
    if (p < 1 || p > 50) return;
    const auto printer = static_cast<std::size_t>(p);
    PrintText(b.PrinterCodes[1][4][printer]);
    if (values_.WidthMode >= 1 && values_.WidthMode <= 3)
        PrintText(b.PrinterCodes[2][static_cast<std::size_t>(values_.WidthMode)][printer]);
}

void ReportWriter::FinishReport() {
    AdvancePage();
    WriteClosingStrings();
}

bool ReportWriter::CheckAbortPrint() {
    const CommonBlock& b = program_.block();
    // With no key waiting PollKey gives "", which would equal an empty KeyEscape; the second test
    // keeps that from counting as Esc.
    if (PollKey() == b.KeyEscape && !b.KeyEscape.empty()) {
        lib::CancelTypeAhead();
        AbortFlag = 1;
    }
    if (AbortFlag == 0) return false;

    // The question and the notice both move the cursor, so its place is kept for going on after N.
    const int row = rt::CursorRow();
    const int column = rt::CursorColumn();
    program_.AlertUser();
    for (;;) {
        program_.UseNormalColours();
        program_.PositionCursor(25, 1);
        program_.ShowMessageText(program_.BlankToLineEnd());
        Answer = program_.PromptInput(25, 1, AbortPrintQuestion, 1, {0, 0, 0, 0}, "Y").answer;
        if (Answer == "N" || Answer == "n") {
            AbortFlag = 0;
            ShowAbortNotice();
            program_.PositionCursor(row, column);
            return false;
        }
        if (Answer == "Y" || Answer == "y") break;
    }
    WriteClosingStrings();
    if (values_.OutputDevice != 2) AdvancePage();
    return true;
}

}  // namespace kr::frame
