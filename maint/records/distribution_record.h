// KRDIST (and KRDISTH, its history copy), the distributions to G/L, record
// length 65; and the earlier 30-byte form of KRDIST, which had no description
// and which the upgrade conversion reads.
#pragma once

#include <string>
#include <string_view>

#include "maint/records/fixed_record.h"

namespace kr::records {

class DistributionRecord : public FixedRecord {
public:
    static constexpr std::string_view kFileName = "KRDIST";
    static constexpr std::string_view kHistoryFileName = "KRDISTH";
    static constexpr std::size_t kRecordLength = 65;
    static constexpr int kKeyCount = 2;

    static constexpr TextField kDocumentNo{1, 6};
    static constexpr TextField kTypeCode{7, 2};
    static constexpr TextField kDescription{9, 30};
    static constexpr AccountField kAccount{39};
    static constexpr DateField kDocumentDate{47};
    static constexpr AmountField kAmount{53};  // 0 or more a debit, below 0 a credit

    // A file whose records are shorter than this layout holds the earlier form.
    static bool isEarlierForm(std::size_t recordLength) { return recordLength < kRecordLength; }

    // A new distribution: blanks, amount 0.
    DistributionRecord();
    explicit DistributionRecord(std::string_view bytes) : FixedRecord(bytes, kRecordLength) {}

    std::string documentNo() const { return text(kDocumentNo); }
    void setDocumentNo(std::string_view v) { setText(kDocumentNo, v); }
    std::string typeCode() const { return text(kTypeCode); }
    void setTypeCode(std::string_view v) { setText(kTypeCode, v); }
    std::string description() const { return text(kDescription); }
    void setDescription(std::string_view v) { setText(kDescription, v); }
    AccountNumber account() const { return FixedRecord::account(kAccount); }
    void setAccount(const AccountNumber& v) { FixedRecord::setAccount(kAccount, v); }
    kr::rt::StoredDate documentDate() const { return date(kDocumentDate); }
    void setDocumentDate(const kr::rt::StoredDate& v) { setDate(kDocumentDate, v); }
    double amount() const { return FixedRecord::amount(kAmount); }
    void setAmount(double v) { FixedRecord::setAmount(kAmount, v); }

    // Key 0 document number; 1 type code + account. Throws std::out_of_range
    // for another number.
    std::string key(int keyNumber) const;

    using FixedRecord::account;
    using FixedRecord::amount;
    using FixedRecord::setAccount;
    using FixedRecord::setAmount;
};

// The earlier KRDIST record: 1-6 document number, 7-8 type, 9-16 account,
// 17-22 date, 23-30 amount.
class EarlierDistributionRecord : public FixedRecord {
public:
    static constexpr std::size_t kRecordLength = 30;

    static constexpr TextField kDocumentNo{1, 6};
    static constexpr TextField kTypeCode{7, 2};
    static constexpr AccountField kAccount{9};
    static constexpr DateField kDocumentDate{17};
    static constexpr AmountField kAmount{23};

    explicit EarlierDistributionRecord(std::string_view bytes) : FixedRecord(bytes, kRecordLength) {}

    std::string documentNo() const { return text(kDocumentNo); }
    std::string typeCode() const { return text(kTypeCode); }
    AccountNumber account() const { return FixedRecord::account(kAccount); }
    kr::rt::StoredDate documentDate() const { return date(kDocumentDate); }
    double amount() const { return FixedRecord::amount(kAmount); }

    using FixedRecord::account;
    using FixedRecord::amount;
};

}  // namespace kr::records
