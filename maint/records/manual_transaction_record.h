// KRTRAN, the manual transactions not yet posted, record length 60.
#pragma once

#include <string>
#include <string_view>

#include "maint/records/fixed_record.h"

namespace kr::records {

// Gives typed access to a manual transaction by binding each field's position to the accessors of
// the fixed record, which holds the bytes. Nothing is cached: getters decode and setters encode on
// the spot, so bytes() is current after every change. Keys are built from those same bytes.
class ManualTransactionRecord : public FixedRecord {
public:
    static constexpr std::string_view kFileName = "KRTRAN";
    static constexpr std::size_t kRecordLength = 60;
    // Must agree with the cases of key(), which accepts 0 to 2.
    static constexpr int kKeyCount = 3;

    // The fields follow each other without gaps; changing one width moves all later positions. The
    // amount at 53 takes 8 bytes and ends at 60, the record length.
    static constexpr TextField kDocumentNo{1, 6};
    static constexpr DateField kDocumentDate{7};
    static constexpr TextField kTypeCode{13, 2};
    static constexpr TextField kDescription{15, 30};
    static constexpr AccountField kAccount{45};
    static constexpr AmountField kAmount{53};  // 0 or more a debit, below 0 a credit

    // A new transaction: blanks, amount 0.
    ManualTransactionRecord();
    // Unlike the default constructor this sets no amount, so one missing from short input stays
    // blank.
    explicit ManualTransactionRecord(std::string_view bytes) : FixedRecord(bytes, kRecordLength) {}

    std::string documentNo() const { return text(kDocumentNo); }
    void setDocumentNo(std::string_view v) { setText(kDocumentNo, v); }
    kr::rt::StoredDate documentDate() const { return date(kDocumentDate); }
    void setDocumentDate(const kr::rt::StoredDate& v) { setDate(kDocumentDate, v); }
    std::string typeCode() const { return text(kTypeCode); }
    void setTypeCode(std::string_view v) { setText(kTypeCode, v); }
    std::string description() const { return text(kDescription); }
    void setDescription(std::string_view v) { setText(kDescription, v); }
    // A member of this name hides the base's account(field); the using-declarations at the end of
    // the class keep both forms callable.
    AccountNumber account() const { return FixedRecord::account(kAccount); }
    void setAccount(const AccountNumber& v) { FixedRecord::setAccount(kAccount, v); }
    double amount() const { return FixedRecord::amount(kAmount); }
    void setAmount(double v) { FixedRecord::setAmount(kAmount, v); }

    // Key 0 document number; 1 account + date (MMDDYY); 2 account + document
    // number. Throws std::out_of_range for another number.
    std::string key(int keyNumber) const;

    using FixedRecord::account;
    using FixedRecord::amount;
    using FixedRecord::setAccount;
    using FixedRecord::setAmount;
};

}  // namespace kr::records
