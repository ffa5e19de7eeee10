// The AS OF date check and the date comparison of the posting passes.
#include "posting/as_of_date.h"

#include "platform/runtime/values/dates.h"

namespace kr::posting {

int ValidateAsOfDate(std::string_view text) { return rt::StoredDate::fromSlashText(text) ? 0 : 1; }

bool HasAsOfForm(std::string_view text) { return text.size() == 8 && text[2] == '/' && text[5] == '/'; }

std::string AsOfYymmdd(std::string_view text) {
    return std::string(text.substr(6, 2)) + std::string(text.substr(0, 2)) + std::string(text.substr(3, 2));
}

bool DatedAfter(std::string_view recordMmddyy, std::string_view asOfYymmdd) {
    const rt::StoredDate date(recordMmddyy);
    return rt::compareYymmdd(date.yymmdd(), asOfYymmdd) > 0;
}

}  // namespace kr::posting
