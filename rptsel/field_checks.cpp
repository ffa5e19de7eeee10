// The checks of the parameter screen's fields: all fields before a set is
// saved or a run processed, cash accounts against the account table, dates
// against the calendar, answers against their answer sets.
#include "rptsel/report_selection.h"

#include "platform/runtime/screen/number_keys.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/dates.h"

#include <optional>

namespace kr::rptsel {

void ReportSelection::ValidateAllFields() {
    const char action = actionLetter();
    processingFlag = action == report->processLetter();
    refusal = false;
    // The checks of a run put today's date over "@"; a refused run gives the
    // marks back, so that the set saved from this screen keeps them.
    const std::string asTyped = screenImage;
    for (int g = 2; g <= t.count && !refusal; ++g) {
        if (text(g)[0] == '!') {
            if (action == 'A' || action == 'C') continue;
            // A run-time field must be given its value before the run.
            rt::RefuseInput(rt::RequiredText);
            refusal = true;
            cf = g;
            break;
        }
        if (t.role(g - 1) == RoleCashAccount) {
            cf = g + 1;
            const bool wasBackward = backward;
            backward = false;
            CheckCashAccount();
            backward = wasBackward;
        }
        if (refusal) break;
        if (IsRangeRole(t[g].role)) {
            cf = g + 1;
            ConvertRangeField();
        } else if (t.isYearPart(g)) {
            cf = g + 1;
            ValidateDateField();
        } else if (IsAnswerRole(t[g].role)) {
            cf = g + 1;
            CheckAnswerField();
        }
    }
    processingFlag = false;
    if (refusal) RestoreTodayMarks(asTyped);
}

void ReportSelection::RestoreTodayMarks(const std::string& asTyped) {
    for (int m = 2; m + 2 <= t.count; ++m) {
        const auto at = static_cast<std::size_t>(t[m].position - 1);
        if (t[m].role != RoleMonth || asTyped[at] != '@') continue;
        for (int part = m; part <= m + 2; ++part) {
            const auto from = static_cast<std::size_t>(t[part].position - 1);
            setText(part, asTyped.substr(from, static_cast<std::size_t>(t[part].length)));
        }
    }
}

void ReportSelection::CheckCashAccount() {
    const int first = cf - 2;
    const FieldDefinition& d = t[first];
    const std::string account = screenImage.substr(static_cast<std::size_t>(d.position - 1), 8);
    if (account.find('!') != std::string::npos || backward) return;
    for (int n = 1; n <= b.CashAccountCount && n <= 500; ++n) {
        if (b.CashAccount[static_cast<std::size_t>(n)][0] == account) {
            std::string description = b.CashAccount[static_cast<std::size_t>(n)][1];
            description.resize(30, ' ');
            p.UseHighlightColours();
            rt::PrintAt(d.row, d.inputColumn + 11, description);
            p.UseNormalColours();
            return;
        }
    }
    // The words beside the account say why; a blank one is asked for.
    if (account.find_first_not_of(' ') == std::string::npos)
        rt::RefuseInput(rt::RequiredText);
    else
        rt::RefuseInput("");
    p.UseHighlightColours();
    rt::PrintAt(d.row, d.inputColumn + 11, AccountNotFoundText);
    p.UseNormalColours();
    cf -= 2;
    refusal = true;
}

void ReportSelection::CheckAnswerField() {
    const int f = cf - 1;
    const std::string value = text(f);
    if (value[0] == '!') return;
    const std::string_view letters = AnswerSet(t[f].role);
    if (value[0] != ' ' && letters.find(value[0]) != std::string_view::npos) return;
    cf = f;
    refusal = true;
    if (value[0] == ' ') {
        rt::RefuseInput(rt::RequiredText);
        return;
    }
    rt::RefuseInput(rt::AnswerReason(letters));
}

void ReportSelection::ShowDateParts(int month) {
    if (preparedFlag) return;
    const FieldDefinition& d = t[month];
    p.UseNormalColours();
    rt::PrintAt(d.row, d.inputColumn, text(month));
    p.UseHighlightColours();
    rt::PrintAtCursor("/");
    p.UseNormalColours();
    rt::PrintAtCursor(text(month + 1));
    p.UseHighlightColours();
    rt::PrintAtCursor("/");
    p.UseNormalColours();
    rt::PrintAtCursor(text(month + 2) + "   ");
}

void ReportSelection::ValidateDateField() {
    const int m = cf - 3;
    p.UseNormalColours();
    const std::string month = text(m);
    if (month[0] == '!') {
        ShowDateParts(m);
        return;
    }
    if (month[0] == '@') {
        if (processingFlag) {
            setText(m, today.substr(0, 2));
            setText(m + 1, today.substr(2, 2));
            setText(m + 2, today.substr(4, 2));
        } else {
            ShowDateParts(m);
        }
        return;
    }
    const bool rangeDate = IsRangeRole(t[m + 2].role);
    bool wildcard = false;
    bool blank = true;
    bool padded = true;
    for (int part = m; part <= m + 2; ++part) {
        const std::string value = text(part);
        blank = blank && value.find_first_not_of(' ') == std::string::npos;
        if (rangeDate && value.find('?') != std::string::npos) {
            wildcard = true;
            continue;
        }
        // A part that is not digits alone is no number: the date is refused
        // as it was typed.
        const std::optional<std::string> two = rt::PaddedDatePart(value);
        padded = padded && two.has_value();
        if (two) setText(part, *two);
    }
    ShowDateParts(m);
    if (wildcard) return;
    if (padded && rt::StoredDate(text(m) + text(m + 1) + text(m + 2)).isValid()) return;
    cf = m;
    refusal = true;
    rt::RefuseInput(blank ? rt::RequiredText : rt::InvalidDateText);
}

}  // namespace kr::rptsel
