// The common ground of the record layouts: field descriptors by 1-based byte
// position, the account-number value, and a fixed-length record (the bytes as
// the record manager stores them) with typed access to its fields. Text is
// code page 437, blank-padded; dates MMDDYY; accounts 8 characters; amounts
// 8-byte MBF doubles; the one counter a 4-byte MBF single.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/values/dates.h"

namespace kr::records {

struct TextField {
    int position;  // 1-based
    int width;
};
struct CharField {
    int position;
};
struct DateField {
    int position;  // six characters MMDDYY
};
struct AccountField {
    int position;  // eight characters: main part, sub part
};
struct AmountField {
    int position;  // 8-byte MBF double
};
struct SingleField {
    int position;  // 4-byte MBF single
};

// An account number: 8 characters, a 4-character main part and a
// 4-character sub part.
class AccountNumber {
public:
    AccountNumber() : text_(8, ' ') {}
    // The first 8 characters of text, blank-padded when shorter.
    explicit AccountNumber(std::string_view text);
    // Each part cut or blank-padded to 4 characters.
    static AccountNumber fromParts(std::string_view mainPart, std::string_view subPart);

    const std::string& text() const { return text_; }
    std::string_view mainPart() const { return std::string_view(text_).substr(0, 4); }
    std::string_view subPart() const { return std::string_view(text_).substr(4, 4); }
    // The printed form "XXXX-XXXX".
    std::string dashed() const;

    bool operator==(const AccountNumber&) const = default;

private:
    std::string text_;
};

// A record of a fixed-length file. The bytes are at least the layout's length
// (a shorter record read from a file is blank-padded); a longer record keeps
// its extra bytes, so it can be written back to its file unchanged.
class FixedRecord {
public:
    const std::string& bytes() const { return bytes_; }

    // Text with its trailing blanks removed; set cuts or blank-pads to the width.
    std::string text(TextField field) const;
    void setText(TextField field, std::string_view value);

    char character(CharField field) const;
    void setCharacter(CharField field, char value);

    kr::rt::StoredDate date(DateField field) const;
    void setDate(DateField field, const kr::rt::StoredDate& value);

    AccountNumber account(AccountField field) const;
    void setAccount(AccountField field, const AccountNumber& value);

    // The decoded value; set throws kr::rt::NumberOverflow for a value MBF
    // cannot hold.
    double amount(AmountField field) const;
    void setAmount(AmountField field, double value);
    // The 8 stored bytes, for copying an amount between records unchanged.
    std::string amountBytes(AmountField field) const;
    void setAmountBytes(AmountField field, std::string_view bytes);

    // The single as the programs read it (through its seven-digit text); set
    // cuts the mantissa after 24 bits and throws kr::rt::NumberOverflow for a
    // value MBF cannot hold.
    double single(SingleField field) const;
    void setSingle(SingleField field, double value);
    // True while the field holds blanks only (a record created as blanks).
    bool isBlank(SingleField field) const;

protected:
    // A blank record of the layout's length.
    explicit FixedRecord(std::size_t length) : bytes_(length, ' ') {}
    FixedRecord(std::string_view bytes, std::size_t length);

    std::string_view stored(int position, int width) const;
    void store(int position, std::string_view value);

private:
    std::string bytes_;
};

}  // namespace kr::records
