// The cash balance work record: built from the source files' records, and
// split again for the report.
#include "reports/cashbal/cash_work_record.h"

#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/mbf.h"

#include <algorithm>
#include <cstring>

namespace kr::reports {
namespace {

// `length` bytes of `record` from position `position` (from 1), blank-padded.
std::string Field(std::string_view record, int position, int length) {
    std::string text(static_cast<std::size_t>(length), ' ');
    const auto at = static_cast<std::size_t>(position - 1);
    // A position past the end leaves the text all blank; substr would throw there.
    if (at < record.size()) {
        const std::string_view part = record.substr(at, static_cast<std::size_t>(length));
        text.replace(0, part.size(), part);
    }
    return text;
}

struct ItemLayout {
    int document;
    int documentLength;
    int description;
    int amount;
};

// Positions count from 1. The description is 30 long and the amount follows it directly, as in 22
// + 30 = 52. The receivables document number has five characters instead of six.
ItemLayout LayoutOf(CashSource source) {
    switch (source) {
    case CashSource::BankBook: return {1, 6, 22, 52};
    case CashSource::Receivables: return {1, 5, 20, 50};
    case CashSource::Payables:
    case CashSource::Payroll: return {1, 6, 21, 51};
    case CashSource::Accounts: break;
    }
    return {1, 6, 22, 52};
}

bool TwoDigits(std::string_view text) {
    return text.size() == 2 && text[0] >= '0' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9';
}

// A two-digit year turned by `turn` (0-99 to 0-99) into `out`; anything
// else is copied as it is.
template <typename Turn>
void PutTurnedYear(char first, char second, Turn turn, char* out) {
    // Copied first, so that a year that is blank or not numeric passes through unchanged and turn
    // gets only digits.
    out[0] = first;
    out[1] = second;
    if (!TwoDigits(std::string_view(out, 2))) return;
    const int turned = turn((first - '0') * 10 + (second - '0'));
    out[0] = static_cast<char>('0' + turned / 10);
    out[1] = static_cast<char>('0' + turned % 10);
}

// Counting from 1980 makes text order follow date order across the century: 99 becomes 19 and 24
// becomes 44, so 1999 sorts before 2024.
void PutSortYear(char first, char second, char* out) {
    PutTurnedYear(first, second, [](int yy) { return rt::windowYear(yy) - 1980; }, out);
}

// Undoes PutSortYear: 44 gives 124 % 100 = 24, and 19 gives 99.
void PutPrintYear(char first, char second, char* out) {
    PutTurnedYear(first, second, [](int sortYear) { return (sortYear + 80) % 100; }, out);
}

// `out` becomes the `length` bytes at `from`; a text of that length already
// (every field after the first record) takes them in place.
void Take(std::string& out, const char* from, std::size_t length) {
    if (out.size() == length) std::memcpy(out.data(), from, length);
    else out.assign(from, length);
}

const CashSourceFile& FileOf(CashSource source) {
    for (const CashSourceFile& f : CashSourceFiles)
        if (f.source == source) return f;
    return CashSourceFiles[0];
}

}  // namespace

// The last two numbers are the account and date positions, and they must agree with LayoutOf: in a
// bank-book record the date takes 8 to 13, the account 14 to 21, and the description starts at 22.
const std::array<CashSourceFile, 5> CashSourceFiles = {{
    {CashSource::Accounts, "KRACCNT", 2, 1, 0},
    {CashSource::BankBook, "KRRECON", 1, 14, 8},
    {CashSource::Receivables, "ARKR", 11, 12, 6},
    {CashSource::Payables, "APKR", 12, 13, 7},
    {CashSource::Payroll, "PRKR", 14, 13, 7},
}};

// Same 60-byte layout as an item: 8 + 43 + 8 + 1. The blank date compares below digits, so an
// ascending sort puts this record ahead of the account's dated items. Eight zero bytes are the
// number zero in Microsoft Binary Format.
std::string CashOpeningRecord(std::string_view account) {
    std::string r = Field(account, 1, 8) + std::string(43, ' ') + std::string(8, '\0') + " ";
    return r;
}

// Starts with Ctrl-Z, the DOS end-of-file character, and is blank up to the full record length.
std::string CashEndMarker() { return "\x1a" + std::string(CashWorkRecordLength - 1, ' '); }

// The result decides the category in CashAccountTotals::Add: 0 is receipts, 1 disbursements, 3
// adjustments. Bank-book records carry flag N, so ids 1 and 2 both count as payables.
char BankBookKind(char systemId) {
    switch (systemId) {
    case '3': return '0';
    case '1':
    case '2': return '1';
    case '4': return '3';
    default: return systemId;
    }
}

// Reorders MMDDYY to YYMMDD: 031524 gives 240315, with the year not yet turned for sorting. Bytes
// missing from a short record stay blank.
CashDate CashItemDate(const CashSourceFile& file, std::string_view record) {
    const auto at = static_cast<std::size_t>(file.datePosition - 1);
    char mmddyy[6] = {' ', ' ', ' ', ' ', ' ', ' '};
    if (at < record.size()) record.substr(at, 6).copy(mmddyy, 6);
    return {mmddyy[4], mmddyy[5], mmddyy[0], mmddyy[1], mmddyy[2], mmddyy[3]};
}

std::string CashSortYear(std::string_view yy) {
    if (!TwoDigits(yy)) return std::string(yy);
    std::string out(2, ' ');
    PutSortYear(yy[0], yy[1], out.data());
    return out;
}

std::string CashPrintYear(std::string_view sortYear) {
    if (!TwoDigits(sortYear)) return std::string(sortYear);
    std::string out(2, ' ');
    PutPrintYear(sortYear[0], sortYear[1], out.data());
    return out;
}

// Fills fixed offsets: account 0, date 8, kind 14, document 15, description 21, amount 51, flag
// 59. UnpackCashWorkRecord reads the same offsets, so both change together. As out is blanked
// first, record must not be a view into it.
void CashItemRecord(CashSource source, std::string_view record, const CashDate& yymmdd, std::string& out) {
    const CashSourceFile& file = FileOf(source);
    const ItemLayout layout = LayoutOf(source);
    // Built in place: a work record is made for every item of every source.
    if (out.size() == CashWorkRecordLength) std::memset(out.data(), ' ', CashWorkRecordLength);
    else out.assign(CashWorkRecordLength, ' ');
    char* const r = out.data();
    // Copies only the bytes the source record has; the rest of the field keeps its blanks.
    const auto put = [record, &r](std::size_t at, int position, int length) {
        const auto from = static_cast<std::size_t>(position - 1);
        if (from < record.size()) {
            const std::string_view part = record.substr(from, static_cast<std::size_t>(length));
            std::memcpy(r + at, part.data(), part.size());
        }
    };
    put(0, file.accountPosition, 8);
    PutSortYear(yymmdd[0], yymmdd[1], r + 8);
    std::memcpy(r + 10, yymmdd.data() + 2, 4);
    switch (source) {
    case CashSource::BankBook: r[14] = BankBookKind(record.size() >= 7 ? record[6] : ' '); break;
    case CashSource::Receivables: r[14] = '0'; break;
    default: r[14] = '1'; break;
    }
    if (layout.documentLength == 5) {
        // Brings a five-character number to the common six: 12345 becomes 012345.
        r[15] = '0';
        put(16, layout.document, 5);
    } else {
        put(15, layout.document, 6);
    }
    put(21, layout.description, 30);
    // The amount is copied as raw bytes and decoded only when the report unpacks it.
    put(51, layout.amount, 8);
    r[59] = source == CashSource::Payroll ? 'Y' : 'N';
}

CashWorkItem UnpackCashWorkRecord(std::string_view record) {
    CashWorkItem item;
    UnpackCashWorkRecord(record, item);
    return item;
}

void UnpackCashWorkRecord(std::string_view record, CashWorkItem& item) {
    // Split on every record of the report: the fields are taken from one
    // blank-padded copy, without building a text per field.
    char r[CashWorkRecordLength];
    std::memset(r, ' ', sizeof r);
    // Cuts a longer record and leaves blanks after a shorter one, so the fixed offsets below can
    // be read without length checks.
    record.substr(0, sizeof r).copy(r, sizeof r);
    Take(item.account, r, 8);
    char yy[2];
    PutPrintYear(r[8], r[9], yy);
    Take(item.yy, yy, 2);
    Take(item.mm, r + 10, 2);
    Take(item.dd, r + 12, 2);
    item.kind = r[14];
    Take(item.document, r + 15, 6);
    Take(item.description, r + 21, 30);
    item.amount = rt::decodeMbfDouble(std::string_view(r + 51, 8));
    item.payrollFlag = r[59];
    // Month and day only, as MM/DD: the report compares this text to find the end of a day and
    // prints it there.
    const char day[5] = {r[10], r[11], '/', r[12], r[13]};
    Take(item.day, day, sizeof day);
}

}  // namespace kr::reports
