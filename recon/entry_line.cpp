// Reconciliation entry lines and the items recorded from them.
#include "recon/entry_line.h"

#include "platform/runtime/screen/number_keys.h"
#include "maint/records/bank_book_item_record.h"
#include "recon/recon_values.h"

#include <array>
#include <stdexcept>

namespace kr::recon {
namespace {

// The starts follow on without a gap: 45 + 11 = 56 and 56 + 11 = 67. They must agree with the
// order in which EntryLine joins the parts. Positions 67-70 belong to no field, so they travel
// with the line without being shown.
constexpr std::array<EntryFieldSpec, EntryFieldCount> Fields{{
    {1, 6, 1, 3},
    {10, 3, 7, 3},
    {16, 8, 10, 3},
    {27, 27, 18, 3},
    {56, 11, 45, 4},
    {69, 11, 56, 4},
}};

std::string Fit(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

}  // namespace

const EntryFieldSpec& EntryField(int f) {
    if (f < 1 || f > EntryFieldCount) throw std::out_of_range("entry field number");
    return Fields[static_cast<std::size_t>(f - 1)];
}

std::string EntryLine(std::string_view record, std::string_view systemName, std::string_view bookText,
                      std::string_view bankText) {
    const records::BankBookItemRecord item(record);
    const std::string& bytes = item.bytes();
    const std::string description = bytes.substr(21, 30);
    std::string line = bytes.substr(0, 6);
    line += Fit(systemName, 3);
    line += SlashDate(bytes.substr(7, 6));
    line += description.substr(0, 27);
    line += Fit(bookText, 11);
    line += Fit(bankText, 11);
    line += description.substr(27, 3);
    // Offset 67 is the byte just behind the bank amount (59 + 8). The parts add up to 6 + 3 + 8 +
    // 27 + 11 + 11 + 3 + 1 = 70, EntryLineLength.
    line += bytes[67];
    return line;
}

bool IsBlankEntryLine(std::string_view line) {
    return line.substr(0, 20).find_first_not_of(' ') == std::string_view::npos;
}

namespace {

// The start is capped at the line's size because substr throws beyond it; a line shorter than 56
// characters gives a blank bank text.
std::string bankTextOf(std::string_view line) { return Fit(line.substr(std::min<std::size_t>(55, line.size())), 11); }

// The amounts' places in the record (0-based).
constexpr std::size_t BookAmountAt = 51;
constexpr std::size_t BankAmountAt = 59;
constexpr std::size_t AmountBytes = 8;

}  // namespace

bool BankTextIsNumber(std::string_view line) {
    return rt::NumberTextValue(rt::KeyMode::Money, bankTextOf(line)).has_value();
}

std::string RecordedItem(std::string_view line, std::string_view loaded, std::string_view loadedBankText,
                         bool bankIsBook) {
    records::BankBookItemRecord item(loaded);
    std::string bytes = item.bytes().substr(0, records::BankBookItemRecord::kRecordLength);
    const std::string bankText = bankTextOf(line);
    if (bankIsBook) {
        // Copying the eight stored bytes avoids the page text, which may be rounded or cut. Source
        // and target have the same length, so nothing behind them shifts.
        bytes.replace(BankAmountAt, AmountBytes, bytes, BookAmountAt, AmountBytes);
    } else if (bankText != Fit(loadedBankText, 11)) {
        // Both texts are compared at 11 characters, so padding alone never counts as a change. An
        // amount too large leaves as rt::NumberOverflow, which recordItems catches before it
        // begins its transaction.
        records::BankBookItemRecord changed(bytes);
        changed.setBankAmount(rt::NumberTextValue(rt::KeyMode::Money, bankText).value_or(0));
        bytes = changed.bytes();
    }
    bytes.replace(68, 7, 7, ' ');
    return bytes;
}

}  // namespace kr::recon
