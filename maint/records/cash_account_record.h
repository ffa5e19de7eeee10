// KRACCNT, the cash accounts, record length 55.
#pragma once

#include <string>
#include <string_view>

#include "maint/records/fixed_record.h"

namespace kr::records {

// Lays named fields over the 55 stored bytes of a cash account. The getters and setters pass a
// field constant to FixedRecord, which does the trimming, padding and number conversion, so the
// constants alone decide which bytes are touched.
class CashAccountRecord : public FixedRecord {
public:
    static constexpr std::string_view kFileName = "KRACCNT";
    static constexpr std::size_t kRecordLength = 55;
    static constexpr int kKeyCount = 1;

    static constexpr AccountField kCashAccountNumber{1};
    static constexpr TextField kAccountDescription{9, 30};
    static constexpr DateField kLastReconcileDate{39};
    // Ends at 52; positions 53 to 55 belong to no field here, and the setters leave them as they
    // were read.
    static constexpr AmountField kLastReconcileAmount{45};

    // A new account: blanks, the last reconciled amount 0.
    CashAccountRecord();
    // Bytes shorter than 55 are filled up with blanks; longer input is kept whole.
    explicit CashAccountRecord(std::string_view bytes) : FixedRecord(bytes, kRecordLength) {}

    AccountNumber cashAccountNumber() const { return account(kCashAccountNumber); }
    void setCashAccountNumber(const AccountNumber& v) { setAccount(kCashAccountNumber, v); }
    std::string accountDescription() const { return text(kAccountDescription); }
    void setAccountDescription(std::string_view v) { setText(kAccountDescription, v); }
    kr::rt::StoredDate lastReconcileDate() const { return date(kLastReconcileDate); }
    void setLastReconcileDate(const kr::rt::StoredDate& v) { setDate(kLastReconcileDate, v); }
    double lastReconcileAmount() const { return amount(kLastReconcileAmount); }
    void setLastReconcileAmount(double v) { setAmount(kLastReconcileAmount, v); }

    // Key 0 cash account number. Throws std::out_of_range for another number.
    std::string key(int keyNumber) const;
};

}  // namespace kr::records
