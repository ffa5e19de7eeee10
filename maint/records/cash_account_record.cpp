// KRACCNT: the blank account and the key value.
#include "maint/records/cash_account_record.h"

#include <stdexcept>

namespace kr::records {

CashAccountRecord::CashAccountRecord() : FixedRecord(kRecordLength) {
    setLastReconcileAmount(0.0);
}

std::string CashAccountRecord::key(int keyNumber) const {
    if (keyNumber != 0) throw std::out_of_range("KRACCNT has key 0 only");
    return cashAccountNumber().text();
}

}  // namespace kr::records
