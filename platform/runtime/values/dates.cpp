// The date window, the calendar check and the stored-date forms.
#include "platform/runtime/values/dates.h"

#include <algorithm>
#include <stdexcept>

namespace kr::rt {
namespace {

// Brings date texts to six characters MMDDYY, checks them against the calendar and orders them by
// four-digit year. Construction only cuts or pads, so a StoredDate may hold anything until isValid
// is asked; fromSlashText is the one factory that asks it itself. Both comparisons end in
// yymmddOrderBytes, which takes its century from windowYear, as the calendar check does.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) {
    for (char c : text) {
        if (!isDigit(c)) return false;
    }
    return true;
}

int twoDigits(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

std::string sixCharacters(std::string_view text) {
    std::string out(text.substr(0, 6));
    out.resize(6, ' ');
    return out;
}

std::string pad2(int value) {
    if (value < 0 || value > 99) throw std::out_of_range("a date part takes 0 to 99");
    return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

int windowYear(int twoDigitYear) {
    return twoDigitYear >= 80 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int month, int year) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[month - 1];
}

bool isCalendarDate(int month, int day, int twoDigitYear) {
    if (twoDigitYear < 0 || twoDigitYear > 99) return false;
    // A month outside 1-12 has 0 days, so no day passes and the month needs no test of its own.
    return day >= 1 && day <= daysInMonth(month, windowYear(twoDigitYear));
}

StoredDate::StoredDate(std::string_view mmddyy) : text_(sixCharacters(mmddyy)) {}

StoredDate StoredDate::fromParts(int month, int day, int twoDigitYear) {
    return StoredDate(pad2(month) + pad2(day) + pad2(twoDigitYear));
}

StoredDate StoredDate::fromYymmdd(std::string_view yymmdd) {
    const std::string text = sixCharacters(yymmdd);
    // Moves the year to the end: "991231" becomes "123199".
    return StoredDate(text.substr(2, 4) + text.substr(0, 2));
}

std::optional<StoredDate> StoredDate::fromSlashText(std::string_view text) {
    if (text.size() != 8 || text[2] != '/' || text[5] != '/') return std::nullopt;
    StoredDate date(std::string(text.substr(0, 2)) + std::string(text.substr(3, 2)) +
                    std::string(text.substr(6, 2)));
    if (!date.isValid()) return std::nullopt;
    return date;
}

bool StoredDate::isValid() const {
    // The digit test must come first: twoDigits does plain arithmetic on whatever characters it
    // gets.
    return allDigits(text_) &&
           isCalendarDate(twoDigits(month()), twoDigits(day()), twoDigits(year()));
}

std::string StoredDate::yymmdd() const { return text_.substr(4, 2) + text_.substr(0, 4); }

std::string StoredDate::slashText() const {
    return std::string(month()) + "/" + std::string(day()) + "/" + std::string(year());
}

std::string StoredDate::orderKey() const { return yymmddOrderKey(yymmdd()); }

int compareDates(const StoredDate& a, const StoredDate& b) {
    return a.orderKey().compare(b.orderKey());
}

int compareYymmdd(std::string_view a, std::string_view b) {
    return yymmddOrderKey(a).compare(yymmddOrderKey(b));
}

std::string yymmddOrderKey(std::string_view yymmdd) {
    const OrderBytes key = yymmddOrderBytes(yymmdd);
    return std::string(key.begin(), key.end());
}

OrderBytes yymmddOrderBytes(std::string_view yymmdd) {
    OrderBytes key;
    // Blanks stay where the text is short, so "8501" gives "198501  ", which sorts before
    // "19850101".
    key.fill(' ');
    // At most six characters fit behind the two century bytes; copy does not check the size of its
    // target.
    const std::size_t taken = std::min<std::size_t>(yymmdd.size(), 6);
    yymmdd.copy(key.data() + 2, taken);
    // Read from the padded key, not from yymmdd, so a text shorter than two characters is not read
    // past its end.
    const std::string_view yy(key.data() + 2, 2);
    // "991231" gets "19" and "000101" gets "20", so plain byte order puts 1999 before 2000.
    const char* century = !allDigits(yy) ? "00" : windowYear(twoDigits(yy)) >= 2000 ? "20" : "19";
    key[0] = century[0];
    key[1] = century[1];
    return key;
}

}  // namespace kr::rt
