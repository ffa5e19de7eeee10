// Field access over the stored bytes of a record.
#include "maint/records/fixed_record.h"

#include <stdexcept>

#include "platform/runtime/values/mbf.h"

namespace kr::records {
namespace {

// Reads and writes typed fields directly in the stored bytes of a record. Getters cut a piece out
// with stored and convert it; most setters convert first and overwrite in place through store,
// while single characters are indexed directly. Field positions count from 1, hence the - 1 in
// each access. Text is cut or blank-padded to its exact width before it is written, so
// neighbouring fields stay intact.
std::string fitted(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

}  // namespace

AccountNumber::AccountNumber(std::string_view text) : text_(fitted(text, 8)) {}

// Pads each part on its own, so the sub part starts at the fifth character: "12" and "3" give "12
// 3   ".
AccountNumber AccountNumber::fromParts(std::string_view mainPart, std::string_view subPart) {
    return AccountNumber(fitted(mainPart, 4) + fitted(subPart, 4));
}

std::string AccountNumber::dashed() const {
    return std::string(mainPart()) + "-" + std::string(subPart());
}

FixedRecord::FixedRecord(std::string_view bytes, std::size_t length) : bytes_(bytes) {
    if (bytes_.size() < length) bytes_.resize(length, ' ');
}

// The result is a view into the record's own bytes, so copy it before changing the record.
std::string_view FixedRecord::stored(int position, int width) const {
    return std::string_view(bytes_).substr(static_cast<std::size_t>(position - 1),
                                           static_cast<std::size_t>(width));
}

// Overwrites as many bytes as value has, so the caller must supply the full field width.
void FixedRecord::store(int position, std::string_view value) {
    bytes_.replace(static_cast<std::size_t>(position - 1), value.size(), value);
}

std::string FixedRecord::text(TextField field) const {
    std::string_view value = stored(field.position, field.width);
    // An all-blank field finds no such character and gives an empty string; leading blanks are
    // kept.
    const std::size_t end = value.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : value.substr(0, end + 1));
}

void FixedRecord::setText(TextField field, std::string_view value) {
    store(field.position, fitted(value, static_cast<std::size_t>(field.width)));
}

char FixedRecord::character(CharField field) const {
    return bytes_[static_cast<std::size_t>(field.position - 1)];
}

void FixedRecord::setCharacter(CharField field, char value) {
    bytes_[static_cast<std::size_t>(field.position - 1)] = value;
}

kr::rt::StoredDate FixedRecord::date(DateField field) const {
    return kr::rt::StoredDate(stored(field.position, 6));
}

void FixedRecord::setDate(DateField field, const kr::rt::StoredDate& value) {
    store(field.position, value.mmddyy());
}

AccountNumber FixedRecord::account(AccountField field) const {
    return AccountNumber(stored(field.position, 8));
}

void FixedRecord::setAccount(AccountField field, const AccountNumber& value) {
    store(field.position, value.text());
}

double FixedRecord::amount(AmountField field) const {
    return kr::rt::decodeMbfDouble(stored(field.position, kr::rt::kMbfDoubleSize));
}

void FixedRecord::setAmount(AmountField field, double value) {
    store(field.position, kr::rt::encodeMbfDouble(value));
}

std::string FixedRecord::amountBytes(AmountField field) const {
    return std::string(stored(field.position, kr::rt::kMbfDoubleSize));
}

void FixedRecord::setAmountBytes(AmountField field, std::string_view bytes) {
    // A shorter value would leave old bytes at the end of the amount, and a longer one would run
    // into the next field.
    if (bytes.size() != kr::rt::kMbfDoubleSize) {
        throw std::invalid_argument("an amount takes 8 stored bytes");
    }
    store(field.position, bytes);
}

double FixedRecord::single(SingleField field) const {
    return kr::rt::decodeMbfSingleAsPrinted(stored(field.position, kr::rt::kMbfSingleSize));
}

void FixedRecord::setSingle(SingleField field, double value) {
    store(field.position, kr::rt::encodeMbfSingle(value));
}

bool FixedRecord::isBlank(SingleField field) const {
    // Compares the raw bytes, because blanks also decode to a number.
    return stored(field.position, kr::rt::kMbfSingleSize) == "    ";
}

}  // namespace kr::records
