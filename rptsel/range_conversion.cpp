// Range bounds into the form the receiving program compares with its
// records: text as typed and normalised, accounts as 8 characters, dates as
// YYMMDD; the first or last value for a bound left empty; and the refusal of
// an ending that comes before its beginning.
#include "rptsel/report_selection.h"

#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/dates.h"

namespace kr::rptsel {

namespace {

bool AllBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }
bool AllDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }
bool HoldsWildcard(std::string_view s) { return s.find_first_of("!*?") != std::string_view::npos; }

// True when `ending` sorts before `beginning`. Dates compare by their
// four-digit year, so a range from 12/31/99 to 01/01/00 is in order.
bool EndsBeforeBeginning(std::string_view beginning, std::string_view ending, bool dates) {
    if (dates && beginning.size() == 6 && ending.size() == 6 && AllDigits(beginning) && AllDigits(ending))
        return rt::compareYymmdd(ending, beginning) < 0;
    const std::size_t n = std::min(beginning.size(), ending.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto e = static_cast<unsigned char>(ending[i]);
        const auto bg = static_cast<unsigned char>(beginning[i]);
        if (e < bg) return true;
        if (e > bg) return false;
    }
    return false;
}

}  // namespace

void ReportSelection::NormaliseAccountPart(int f) {
    setText(f, frame::Program::NormaliseKeyField(text(f)));
    if (!preparedFlag) {
        p.UseNormalColours();
        showText(f);
    }
}

void ReportSelection::ConvertRangeField() {
    const int F = cf;
    p.UseNormalColours();
    const int k = t.role(F - 1);
    if (!IsRangeRole(k)) return;
    const auto ki = static_cast<std::size_t>(k);
    const int type = h.RangeType[k <= 2 ? 1 : 2];
    h.RangeDefault[ki] = 0;
    const int P = type == TypeDate ? F - 3 : type == TypeAccount ? F - 2 : F - 1;
    const FieldDefinition& first = t[P];
    const int L = type == TypeDate ? 6 : type == TypeAccount ? 8 : t[F - 1].length;
    const std::string bound = screenImage.substr(static_cast<std::size_t>(first.position - 1), static_cast<std::size_t>(L));
    const bool beginning = k == 1 || k == 3;

    // 2. An empty bound: the lowest or highest value.
    if (AllBlank(bound)) {
        if (!preparedFlag) rt::PrintAt(first.row, first.inputColumn, beginning ? FirstMarker : LastMarker);
        h.RangeDefault[ki] = 1;
        h.RangeValue[ki] = std::string(static_cast<std::size_t>(L), beginning ? ' ' : 'z');
        p.UseReverseColours();
        return;
    }

    // 3. The last part in its stored form.
    const bool special = (type == TypeDate || type == TypeAccount) && (bound[0] == '!' || bound[0] == '@');
    if (!special) {
        setText(F - 1, frame::Program::NormaliseKeyField(text(F - 1)));
        if (!preparedFlag) showText(F - 1);
    }
    refusal = false;

    // 5. By type.
    bool orderCheck = true;
    if (type == TypeDate) {
        ValidateDateField();
        if (refusal) {
            p.UseReverseColours();
            return;
        }
        const std::string date = screenImage.substr(static_cast<std::size_t>(first.position - 1), 6);
        h.RangeValue[ki] = date.substr(4, 2) + date.substr(0, 4);
        if (date[0] == '@') orderCheck = false;
    } else if (type == TypeAccount) {
        if (!preparedFlag) {
            p.UseHighlightColours();
            rt::PrintAt(first.row, first.inputColumn + first.length, "-");
            p.UseNormalColours();
        }
        if (text(F - 1).find('!') != std::string::npos) {
            p.UseReverseColours();
            return;
        }
        NormaliseAccountPart(P);
        h.RangeValue[ki] = text(P) + text(F - 1);
    } else {
        h.RangeValue[ki] = text(F - 1);
    }

    // 6. An ending before its beginning is refused.
    if (orderCheck && !beginning) {
        const std::string& from = h.RangeValue[ki - 1];
        const std::string& to = h.RangeValue[ki];
        if (!HoldsWildcard(from) && !HoldsWildcard(to) && EndsBeforeBeginning(from, to, type == TypeDate)) {
            refusal = true;
            rt::RefuseInput(EndsBeforeBeginningText);
            cf -= type == TypeDate ? 3 : 2;
        }
    }
    p.UseReverseColours();
}

}  // namespace kr::rptsel
