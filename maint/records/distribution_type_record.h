// KRTYPE, the distribution types, record length 40.
#pragma once

#include <string>
#include <string_view>

#include "maint/records/fixed_record.h"

namespace kr::records {

// Lays the type code, description and default account over the 40 stored bytes of a distribution
// type. Reads and writes go through FixedRecord, so text comes back without trailing blanks and is
// padded or cut to its width when stored.
class DistributionTypeRecord : public FixedRecord {
public:
    static constexpr std::string_view kFileName = "KRTYPE";
    static constexpr std::size_t kRecordLength = 40;
    static constexpr int kKeyCount = 1;

    static constexpr TextField kTypeCode{1, 2};
    static constexpr TextField kTypeDescription{3, 30};
    // Covers 33 to 40, the end of the record, so a longer field would not fit within
    // kRecordLength.
    static constexpr AccountField kDefaultAccount{33};

    // A new type: blanks.
    DistributionTypeRecord() : FixedRecord(kRecordLength) {}
    // Short input is padded with blanks to 40 bytes.
    explicit DistributionTypeRecord(std::string_view bytes) : FixedRecord(bytes, kRecordLength) {}

    std::string typeCode() const { return text(kTypeCode); }
    void setTypeCode(std::string_view v) { setText(kTypeCode, v); }
    std::string typeDescription() const { return text(kTypeDescription); }
    void setTypeDescription(std::string_view v) { setText(kTypeDescription, v); }
    AccountNumber defaultAccount() const { return account(kDefaultAccount); }
    void setDefaultAccount(const AccountNumber& v) { setAccount(kDefaultAccount, v); }

    // Key 0 type code. Throws std::out_of_range for another number.
    std::string key(int keyNumber) const;
};

}  // namespace kr::records
