// KRONE: the new control record and the key value.
#include "maint/records/control_records.h"

#include <stdexcept>

namespace kr::records {

ControlRecord::ControlRecord(std::string_view id) : FixedRecord(kRecordLength) {
    setText(kRecordId, id);
}

std::string ControlRecord::key(int keyNumber) const {
    if (keyNumber != 0) throw std::out_of_range("KRONE has key 0 only");
    return recordId();
}

}  // namespace kr::records
