// The report page routines: one small report writer that any printing
// program uses on its report output (plain file 15). It prints the page
// heading (date, title and page number, time and company, the address lines,
// a sub-title, the rules and column headings), fills a page with empty lines
// to change pages, lets the user abort the print with Esc, and ends the
// report with the printer's closing control strings.
//
// The page values come from the program: a report-side program takes them
// from its hand-over (PageValuesOf), transaction posting from its own output
// selection.
#pragma once

#include "frame/common_block.h"
#include "frame/program.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace kr::frame {

inline constexpr int ReportOutputFile = 15;
inline constexpr std::string_view AbortPrintNotice = "<ESC> = Abort print";
inline constexpr std::string_view AbortPrintQuestion = "Abort Print? (Y/N) ";

// Where the report goes and how long its pages are.
struct ReportPageValues {
    int OutputDevice = 0;  // 1 printer, 2 screen, 3 disk
    int PageLength = 0;
    int WidthMode = 0;      // 1 narrow, 2 wide, 3 special
    int PrinterNumber = 0;  // whose closing strings end the report; 0: none
    int FileNumber = ReportOutputFile;
};

ReportPageValues PageValuesOf(const ReportHandOver& handOver);

class ReportWriter {
public:
    ReportWriter(Program& program, ReportPageValues values);

    // ---- the report's variables ----
    int Started = 0;     // 1 from the first heading on
    int PageNumber = 0;  // printed in the heading; 0 until the first heading
    int LineNumber = 0;  // the next line of the page, from 1
    int Width = 79;      // 79 for narrow reports, 132 for wide ones
    std::string Title;   // at most Width - 18 characters
    std::string LeftText, CentredText, RightText;  // the optional sub-title line
    std::array<std::string, 3> HeadingLine{};      // optional column headings
    int AbortFlag = 0;
    std::string Answer;  // the answer to the abort question

    // The time of day as eight characters "HH:MM:SS" (the clock by default).
    std::function<std::string()> TimeOfDay;
    // The waiting key, or "" (the program's PollKey by default).
    std::function<std::string()> PollKey;

    const ReportPageValues& values() const { return values_; }

    // Starts a page (a later call first finishes the page before) and prints
    // its heading; LineNumber is then the first line for the body.
    void PrintPageHeading();
    // Between lines: after Esc asks "Abort Print? (Y/N) "; true when the user
    // confirmed, after the closing strings (and, unless the output is the
    // screen, the rest of the page) were printed. The program then stops
    // printing and leaves through its exit.
    bool CheckAbortPrint();
    // Empty lines from LineNumber to PageLength, both included; the page
    // number grows by one.
    void AdvancePage();
    // Finishes the last page and writes the closing strings of the printer.
    void FinishReport();
    // Row 25 shows "<ESC> = Abort print".
    void ShowAbortNotice();

    // A line of the body (the caller counts it in LineNumber), and text
    // without a line end.
    void PrintLine(std::string_view text);
    void PrintText(std::string_view text);

private:
    void WriteClosingStrings();
    static std::string AtColumn(std::string line, int column, std::string_view text);

    Program& program_;
    ReportPageValues values_;
};

}  // namespace kr::frame
