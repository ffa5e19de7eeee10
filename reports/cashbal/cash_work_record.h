// The 60-byte record of the cash balance work files KRCASHI.TMP and
// KRCASHO.TMP: one opening record per cash account and one record per item
// that still counts towards the account's cash balance (bank-book items not
// yet reconciled, and the receivables, payables and payroll items still
// waiting in their interface files), built from the record of each source
// file, ended by an end-marker record, and split again for printing.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kr::reports {

inline constexpr int CashWorkRecordLength = 60;
inline constexpr int CashWorkSlot = 10;
inline constexpr std::string_view CashWorkInput = "KRCASHI.TMP";
inline constexpr std::string_view CashWorkOutput = "KRCASHO.TMP";
// Account, date, kind and document: what the work file is sorted on. The
// date stands in bytes 9-14 as year, month and day, the year counted from
// the first year of the century window (00 = 1980, 19 = 1999, 20 = 2000,
// 99 = 2079), so that within an account the items of 1999 come before those
// of 2000; the report turns it back into the two-digit year it prints.
inline constexpr std::string_view CashWorkSortCommand = "S(1,21,C,A) F(FE) R(60)";

// The files a cash balance is built from, in the order they are read.
enum class CashSource { Accounts, BankBook, Receivables, Payables, Payroll };

struct CashSourceFile {
    CashSource source;
    const char* fileName;
    int slot;
    int accountPosition;  // from 1; also the range position of the scan
    int datePosition;     // MMDDYY, from 1; 0 for the cash accounts
};

extern const std::array<CashSourceFile, 5> CashSourceFiles;

// The opening record of `account`: the account, blanks, an amount of 0 and
// a blank flag; its blank date sorts it before every item of the account.
std::string CashOpeningRecord(std::string_view account);

// The record after the last one: Ctrl-Z and 59 blanks.
std::string CashEndMarker();

// The item's date in the source record as YYMMDD (blanks past its end).
using CashDate = std::array<char, 6>;
CashDate CashItemDate(const CashSourceFile& file, std::string_view sourceRecord);

// The work record of an item of `source` (not the cash accounts) dated
// `date` (its CashItemDate), built in `out`, whose room is kept from record
// to record.
void CashItemRecord(CashSource source, std::string_view sourceRecord, const CashDate& date, std::string& out);

// A two-digit year as the work record holds it (counted from 1980) and back;
// anything but two digits is kept as it is.
std::string CashSortYear(std::string_view yy);
std::string CashPrintYear(std::string_view sortYear);

// Kind of a bank-book item from its system id: receivables "3" count as
// receipts ("0"), payables "1" and payroll "2" as disbursements ("1"),
// manual transactions "4" as adjustments ("3"); anything else is kept.
char BankBookKind(char systemId);

// A work record split into its fields.
struct CashWorkItem {
    std::string account;      // 8 characters
    std::string yy, mm, dd;   // yy as printed; blank for an opening record
    char kind = ' ';          // "0", "1", "3", other, or blank for an opening record
    std::string document;     // 6 characters
    std::string description;  // 30 characters
    double amount = 0;
    char payrollFlag = ' ';
    std::string day;          // MM/DD

    bool opening() const { return kind == ' '; }
};

CashWorkItem UnpackCashWorkRecord(std::string_view record);
// The same into `item`, whose texts keep their room from record to record.
void UnpackCashWorkRecord(std::string_view record, CashWorkItem& item);

}  // namespace kr::reports
