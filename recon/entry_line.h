// The line of the reconciliation entry page: one bank-book item as the page
// and the work file KRREC.TMP hold it, its fields, and the item recorded back
// from it with the keyed bank amount.
//
// Line positions: 1-6 document number, 7-9 source system name, 10-17 date
// MM/DD/YY, 18-44 description 1-27, 45-55 book amount text, 56-66 bank
// amount text, 67-69 description 28-30, 70 the reconciled flag.
#pragma once

#include <string>
#include <string_view>

namespace kr::recon {

inline constexpr int EntryLinesPerPage = 19;
inline constexpr int EntryLineLength = 70;
inline constexpr int EntryWorkRecordLength = 93;
inline constexpr int EntryFieldCount = 6;
inline constexpr int BankField = 6;

struct EntryFieldSpec {
    int column;
    int length;
    int start;  // position in the line
    int type;
};
const EntryFieldSpec& EntryField(int f);

// The line of a KRRECON record; `systemName` is the name of its source
// system, the amount texts are made by the caller.
std::string EntryLine(std::string_view record, std::string_view systemName, std::string_view bookText,
                      std::string_view bankText);

// A line that records nothing: its first 20 characters are blank.
bool IsBlankEntryLine(std::string_view line);

// The KRRECON record that replaces `loaded` (the item as the load read it):
// the bank amount is the value of the line's bank text, 0 when blank; when
// that text is still `loadedBankText` the stored amount is kept as it was, so
// an amount whose text was rounded or cut for the page comes back unchanged,
// and so does the book amount, which the page cannot change. With
// `bankIsBook` (Enter took the book amount into the field and nothing was
// typed there since) the bank amount is the book amount's stored bytes,
// whatever the field could show of it. Positions 69-75 become blanks.
std::string RecordedItem(std::string_view line, std::string_view loaded, std::string_view loadedBankText,
                         bool bankIsBook = false);

// The line's bank text is a number (or blank): F1 refuses a line whose text
// is not, such as a lone "-".
bool BankTextIsNumber(std::string_view line);

}  // namespace kr::recon
