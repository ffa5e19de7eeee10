// The page routines of the line-entry screens (transaction entry and
// reconciliation entry): a page of lines, each line one record of a plain
// work file, moving from page to page with its lines saved and loaded, the
// page's lines shown, amounts formatted into fields, a field's rest cleared
// when typing starts, the cursor placed in a field and the two bottom lines.
//
// Line i of page p is record (p - 1) x lines per page + i of the work file.
// The program paints its own screen and fields through the two hooks.
#pragma once

#include "frame/program.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kr::frame {

// One field of a line, as the program's field table gives it.
struct LineEntryField {
    std::string label;
    int row = 0;          // screen row of the field on line 1
    int labelColumn = 0;
    int dataColumn = 0;   // label column + length of the label
    int length = 0;
    int start = 0;        // 1-based position in the line text
    int type = 0;
};

class LineEntryPages {
public:
    // The program's painters: the whole screen of the current page, and one
    // field of one line in the given colours.
    struct Painters {
        std::function<void()> drawEntryScreen;
        std::function<void(int field, int line, int foreground, int background)> showCurrentField;
    };
    // The work file's records (the plain random file on the work slot). The
    // default reads and writes the run time's plain file of that number.
    struct WorkFile {
        std::function<std::string(long recordNumber)> get;
        std::function<void(long recordNumber, const std::string& record)> put;
    };

    // `lineLength` is the length of a line text; the work slot must be open
    // as a plain random file when pages change.
    LineEntryPages(Program& program, int linesPerPage, std::vector<LineEntryField> fields, int lineLength,
                   int workSlot, Painters painters);

    void SetWorkFile(WorkFile file) { workFile_ = std::move(file); }

    // ---- the program's page state ----
    int LinesPerPage;
    int CurrentPage = 1;
    int LastPage = 1;
    int TargetPage = 1;
    std::vector<std::string> PageLines;  // 1..LinesPerPage at index 0..LinesPerPage-1
    std::vector<LineEntryField> Fields;  // field f at index f - 1
    int CurrentField = 1;
    int CurrentLine = 1;
    int CursorOffset = 1;
    int WorkSlot;
    std::vector<std::string> HelpTexts;
    int HelpIndex = 0;

    const LineEntryField& field(int f) const { return Fields.at(static_cast<std::size_t>(f - 1)); }
    std::string& line(int n) { return PageLines.at(static_cast<std::size_t>(n - 1)); }
    // The text of field f in line n.
    std::string fieldText(int f, int n) const;
    void setFieldText(int f, int n, std::string_view text);

    // ChangePage: saves the current page and shows TargetPage (a target
    // below 1 becomes 1 and nothing else happens). Past the last page a new
    // page of blank lines opens.
    void ChangePage();
    void SavePageToWorkFile();
    void LoadPageFromWorkFile();
    // Record n of the work file as a line, blank-padded to a line's length;
    // and a text written as record n.
    std::string ReadWorkLine(long n) const;
    void WriteWorkLine(long n, const std::string& text) const;
    // Every line that is not all blank, field by field, in normal colours.
    void DisplayPageLines();
    // The text of an amount for the current field: rounded to the precision
    // (100, 1000, ...), blank below 0.001, NumberText without the sign's
    // blank, cut or blank-padded to the field's length.
    std::string FormatAmountField(double amount, double precision) const;
    // Blanks the current field of the current line after its first
    // character, on the screen and in the line text.
    void ClearFieldText();
    void PlaceFieldCursor();
    // Row 24: a rule; row 25: the chosen help text centred on 80 columns.
    void DrawBottomLines();

private:
    long recordNumber(int lineOnPage) const;

    Program& program_;
    int lineLength_;
    Painters painters_;
    WorkFile workFile_;
};

}  // namespace kr::frame
