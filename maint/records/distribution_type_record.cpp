// KRTYPE: the key value.
#include "maint/records/distribution_type_record.h"

#include <stdexcept>

namespace kr::records {

// Returns the type code as its two stored characters, trailing blank included, and refuses other
// key numbers.
std::string DistributionTypeRecord::key(int keyNumber) const {
    if (keyNumber != 0) throw std::out_of_range("KRTYPE has key 0 only");
    return std::string(stored(kTypeCode.position, kTypeCode.width));
}

}  // namespace kr::records
