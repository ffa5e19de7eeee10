// The parameter screen into the ReportHandOver, the Process action with the
// output selection, and report selection's exit that chains the report's
// program (or the menu).
#include "rptsel/hand_over.h"

#include "rptsel/report_selection.h"
#include "platform/runtime/screen/number_keys.h"
#include "platform/runtime/screen/screen.h"

namespace kr::rptsel {

void CollectHandOverValues(const FieldTable& table, const std::string& image, frame::ReportHandOver& h) {
    // The limit of 50 holds whatever the table's count, so later elements are not written.
    for (int f = 1; f <= table.count && f <= 50; ++f) {
        const FieldDefinition& d = table[f];
        const auto fi = static_cast<std::size_t>(f);
        // position counts from 1 and substr from 0. The value keeps its full length, trailing
        // blanks included.
        std::string value = image.substr(static_cast<std::size_t>(d.position - 1), static_cast<std::size_t>(d.length));
        // Only a field that is wholly a number has a value ("!" has none).
        if (d.type != TypeText) h.FieldNumber[fi] = rt::NumberTextValue(rt::KeyMode::Money, value).value_or(0);
        if (IsAnswerRole(d.role))
            for (char& c : value)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        // Answers arrive here in capitals, "y" as "Y", so a receiver need test one case only;
        // other text keeps the case typed.
        h.FieldValue[fi] = value;
    }
}

// Looks for the "@" in FieldValue, so it must run after CollectHandOverValues, which would
// otherwise write the mark back over the date.
void FillTodayIntoDates(const FieldTable& table, const std::string& today, frame::ReportHandOver& h) {
    for (int f = 2; f + 2 <= table.count && f + 2 <= 50; ++f) {
        const auto fi = static_cast<std::size_t>(f);
        if (table[f].role != RoleMonth || h.FieldValue[fi].empty() || h.FieldValue[fi][0] != '@') continue;
        // The range role sits on the year part, two places after the month. Range dates keep their
        // "@" here.
        if (IsRangeRole(table[f + 2].role)) continue;
        h.FieldValue[fi] = today.substr(0, 2);
        h.FieldValue[fi + 1] = today.substr(2, 2);
        h.FieldValue[fi + 2] = today.substr(4, 2);
    }
}

void ReportSelection::CollectHandOverValues() { rptsel::CollectHandOverValues(t, screenImage, h); }

void ReportSelection::ProcessReportRequest() {
    FillTodayIntoDates(t, today, h);
    if (report->outputSelection) {
        std::string message = widthCode;
        frame::SelectReportOutput(p, message, outputCall, h);
        // Choice 0 goes to the menu instead of the report. This relies on the exit not returning,
        // as the lines below would set ReturnProgram again.
        if (outputCall.Choice == 0) {
            p.ReturnProgram = "KRMENU";
            ExitReportSelection();
        }
    }
    p.ReturnProgram = chainedProgram;
    h.ListingType = h.ReportListingType;
    ExitReportSelection();
}

// ReturnProgram must be set before this is called. The message is shown here, so the exit steps
// are told to show none.
void ReportSelection::ExitReportSelection() {
    p.ShowStatusLine(1, p.Message);
    p.UseNormalColours();
    p.WorkSlot = report != nullptr ? ParamsSlot : 0;
    frame::ExitSteps steps;
    steps.message = frame::ExitSteps::Message::None;
    p.ExitAndChain(steps);
}

}  // namespace kr::rptsel
