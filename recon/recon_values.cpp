// The hand-over values and date tests of the reconciliation programs.
#include "recon/recon_values.h"

#include "platform/runtime/values/dates.h"

namespace kr::recon {
namespace {

// Joins hand-over fields into fixed-width keys and dates, and compares stored dates with a limit.
// Each field is cut or blank-padded to its width here, so a short value cannot shift the parts
// behind it.
std::string Part(const frame::ReportHandOver& h, int f, std::size_t width) {
    std::string text = h.FieldValue.at(static_cast<std::size_t>(f));
    text.resize(width, ' ');
    return text;
}

}  // namespace

std::string HandedOverAccount(const frame::ReportHandOver& h, int first) {
    return Part(h, first, 4) + Part(h, first + 1, 4);
}

std::string HandedOverYymmdd(const frame::ReportHandOver& h, int first) {
    // Year goes first: fields 03, 31, 24 become 240331.
    return Part(h, first + 2, 2) + Part(h, first, 2) + Part(h, first + 1, 2);
}

std::string HandedOverSlashDate(const frame::ReportHandOver& h, int first) {
    return Part(h, first, 2) + "/" + Part(h, first + 1, 2) + "/" + Part(h, first + 2, 2);
}

bool DatedAfter(std::string_view mmddyy, std::string_view limitYymmdd) {
    const rt::StoredDate date(mmddyy);
    // The stored date is reordered to YYMMDD first, so both sides have the same form.
    return rt::compareYymmdd(date.yymmdd(), limitYymmdd) > 0;
}

std::string SlashDate(std::string_view mmddyy) { return rt::StoredDate(mmddyy).slashText(); }

}  // namespace kr::recon
