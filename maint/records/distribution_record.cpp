// KRDIST: the blank distribution and the key values.
#include "maint/records/distribution_record.h"

#include <stdexcept>

namespace kr::records {

// Starts a distribution with an encoded zero amount and builds its keys at full field width.
DistributionRecord::DistributionRecord() : FixedRecord(kRecordLength) { setAmount(0.0); }

std::string DistributionRecord::key(int keyNumber) const {
    switch (keyNumber) {
        case 0: return std::string(stored(kDocumentNo.position, kDocumentNo.width));
        // Stored width matters: a one-letter type keeps its blank, so the account starts at the
        // third character.
        case 1: return std::string(stored(kTypeCode.position, kTypeCode.width)) + account().text();
        default: throw std::out_of_range("KRDIST has keys 0 and 1");
    }
}

}  // namespace kr::records
