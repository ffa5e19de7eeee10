// The parameter screen: its constants, the painter, the values shown, the
// key labels, the action bar and the bottom lines.
#include "rptsel/report_selection.h"

#include "platform/runtime/screen/screen.h"

#include <cmath>
#include <cstdlib>

namespace kr::rptsel {

namespace {

// Actions are numbered from 1, so an action's entry is ActionWords[action - 1]. The ninth entry
// has no word because HighlightCurrentAction puts the report's subtitle in its place.
struct ActionWord {
    std::string_view word;
    int column;
};

// Each word carries its own blanks, and the columns leave no gap: " Add " fills 7 to 11 and "
// Change " starts at 12. A longer word would overwrite its right-hand neighbour.
constexpr ActionWord ActionWords[9] = {{" Add ", 7},    {" Change ", 12}, {" Delete ", 20},
                                       {" Inquire ", 28}, {" First ", 37}, {" Last ", 44},
                                       {" Next ", 50},   {" Prior ", 56}, {"", 65}};

}  // namespace

void ReportSelection::InitMaintenanceScreen() {
    const std::string& d = b.ProcessingDate;
    // Drops the separators at offsets 2 and 5, so "03/15/99" becomes "031599". A date shorter than
    // eight characters gives six zeros.
    today = d.size() >= 8 ? d.substr(0, 2) + d.substr(3, 2) + d.substr(6, 2) : std::string(6, '0');
    currentAction = 9;
    previousAction = 1;
}

void ReportSelection::PaintParameterScreen() {
    p.UseNormalColours();
    rt::ClearScreen();
    p.UseReverseColours();
    // The title area inside the frame: rows 1-3, columns 1-79.
    for (int r = 1; r <= 3; ++r) rt::PrintAt(r, 1, std::string(79, ' '));
    p.DrawAreaFrame(1, 1, 79, 4);
    const std::string& title = p.ProgramTitle();
    // An odd remainder rounds up: a title of 21 characters gives 29.5 and starts in column 30.
    rt::PrintAt(2, static_cast<int>(std::lround((80 - static_cast<int>(title.size())) / 2.0)), title);

    for (int g = 1; g <= t.groupCount; ++g) {
        const FieldGroup& group = t.groups[static_cast<std::size_t>(g)];
        const FieldDefinition& first = t[group.first];
        // The frame leaves one row above and below the group and room for the markers beside the
        // label. Fields in rows 5 to 8 give top 4 and height 6, so the loop below clears rows 5 to
        // 8. The width follows the first label alone.
        const int top = first.row - 1;
        const int left = first.labelColumn - 2;
        const int width = static_cast<int>(first.label.size()) + 4;
        const int height = t[group.last].row - top + 2;
        p.DrawAreaFrame(top, left, width, height);
        for (int r = top + 1; r <= top + height - 2; ++r)
            rt::PrintAt(r, first.labelColumn - 1, std::string(static_cast<std::size_t>(std::max(0, width - 2)), ' '));
    }

    for (int f = 1; f <= t.count; ++f) {
        const FieldDefinition& d = t[f];
        if (d.continuation == 1)
            p.UseNormalColours();
        else
            p.UseReverseColours();
        if (!d.label.empty()) {
            const std::string marker = d.keyNumber >= 0 ? std::string() : std::string(" ");
            // A key field's label stands between two marker characters, other labels between
            // blanks. MarkKeyLabels reprints just these markers, so both must use the same
            // columns.
            if (d.keyNumber >= 0)
                rt::PrintAt(d.row, d.labelColumn - 1, "\x10" + d.label + "\x11");
            else
                rt::PrintAt(d.row, d.labelColumn - 1, marker + d.label + marker);
        }
        p.UseHighlightColours();
        if (d.role == RoleAccountRangePart && f + 1 <= t.count) {
            rt::PrintAt(d.row, t[f + 1].inputColumn - 1, "-");
        } else if (d.role == RoleMonth && f + 2 <= t.count) {
            // The separators stand one column left of the day and year inputs. Adding 2 to f skips
            // those two parts, so they get no label pass of their own.
            rt::PrintAt(d.row, t[f + 1].inputColumn - 1, "/");
            rt::PrintAt(d.row, t[f + 2].inputColumn - 1, "/");
            f += 2;
        } else if (d.role == RoleCashAccount && f + 1 <= t.count) {
            rt::PrintAt(d.row, t[f + 1].inputColumn - 1, "-");
            f += 1;
        }
    }

    p.UseHighlightColours();
    // These captions hang on fixed field numbers of the two reports, so renumbering those field
    // blocks means changing them here too.
    if (reportNumber == 8) {
        rt::PrintAt(t[9].row - 2, t[9].labelColumn + 2, "- Include  (Y/N) ? -");
    } else if (reportNumber == 6) {
        rt::PrintAt(t[4].row - 2, t[4].labelColumn - 2, "-Reconciliation-");
        rt::PrintAt(t[9].row - 2, t[9].labelColumn - 2, "-Statement-");
    }
    ShowPurgeWarning();
    // The highlight routine subtracts 1 from previousAction to index the table, so it must hold a
    // real action number.
    previousAction = 1;
    HighlightCurrentAction();
}

void ReportSelection::ShowPurgeWarning() {
    if (reportNumber != 5) return;
    const std::string rule(35, '\xC4');
    const std::string lines[5] = {" \xDA" + rule + "\xBF", "\xC4\xB4 If this option is answered Y, the \xB3",
                                  " \xB3 Distribution to G/L file will be  \xB3",
                                  " \xB3 be purged 'AS OF' the date above. \xB3", " \xC0" + rule + "\xD9"};
    // The box starts one row above field 8, so its second line, the one without a leading blank,
    // lands on the field's own row.
    const FieldDefinition& f8 = t[8];
    for (int i = 0; i < 5; ++i) rt::PrintAt(f8.row - 1 + i, f8.inputColumn + f8.length + 2, lines[i]);
}

void ReportSelection::HighlightCurrentAction() {
    auto word = [&](int action) -> std::string {
        return action == 9 ? subtitle : std::string(ActionWords[action - 1].word);
    };
    // The old word is painted first, so when both actions are the same the word still ends up
    // highlighted.
    p.UseReverseColours();
    rt::PrintAt(3, ActionWords[previousAction - 1].column, word(previousAction));
    p.UseHighlightColours();
    rt::PrintAt(3, ActionWords[currentAction - 1].column, word(currentAction));
    p.UseReverseColours();
    const std::string w = word(currentAction);
    // Position 1 of the image holds the action's letter, which actionLetter() returns: " Change "
    // gives 'C'. Field positions must therefore leave it free.
    screenImage[0] = w.size() > 1 ? w[1] : ' ';
    previousAction = currentAction;
}

void ReportSelection::MarkKeyLabels() {
    for (int f = 2; f <= t.count; ++f) {
        const FieldDefinition& d = t[f];
        if (d.keyNumber < 0) continue;
        // The label text stays as painted; only its two markers change colour, to show which key
        // the set actions are using.
        if (d.keyNumber == keyNumber)
            p.UseAttentionColours();
        else
            p.UseReverseColours();
        rt::PrintAt(d.row, d.labelColumn - 1, "\x10");
        rt::PrintAt(d.row, d.labelColumn + static_cast<int>(d.label.size()), "\x11");
    }
    p.UseReverseColours();
}

void ReportSelection::ShowAllValues() {
    for (int f = 2; f <= t.count; ++f) {
        // Set again for each field, because ConvertRangeField returns with reverse colours on.
        p.UseNormalColours();
        const FieldDefinition& d = t[f];
        // The value must be in the screen image first, since ConvertRangeField reads the bound
        // from there.
        setText(f, h.FieldValue[static_cast<std::size_t>(f)]);
        // Eleven blanks are the length of "<< FIRST >>", which a shorter field's own text would
        // not cover.
        if (IsRangeRole(d.role) && !t.isYearPart(f) && d.length < 11)
            rt::PrintAt(d.row, d.inputColumn, std::string(11, ' '));
        showText(f);
        if (IsRangeRole(d.role)) {
            // ConvertRangeField works on the field before cf. The editor's current field is lost
            // here, so a caller that needs it must set cf again.
            cf = f + 1;
            ConvertRangeField();
        }
    }
    p.UseNormalColours();
}

void ReportSelection::DrawParameterBottomLines() {
    p.UseHighlightColours();
    rt::PrintAt(24, 1, std::string(79, '\xC4'));
    p.UseReverseColours();
    rt::PrintAt(25, 1, std::string(79, ' '));
    // The legend is 79 characters long, so the halved difference is 0 and it starts in column 1.
    const int legendLength = static_cast<int>(ParameterLegend.size());
    rt::PrintAt(25, 1 + std::abs(80 - legendLength) / 2, ParameterLegend);
}

}  // namespace kr::rptsel
