// KRRECON: the blank item and the key values.
#include "maint/records/bank_book_item_record.h"

#include <stdexcept>

namespace kr::records {

// Starts a blank item and builds its keys from the stored bytes. The amounts need an encoded zero,
// since blanks are not zero in MBF.
BankBookItemRecord::BankBookItemRecord() : FixedRecord(kRecordLength) {
    setBookAmount(0.0);
    setBankAmount(0.0);
}

std::string BankBookItemRecord::key(int keyNumber) const {
    const std::string accountText = cashAccountNumber().text();
    switch (keyNumber) {
        // Taken with stored, not documentNo(), which would drop trailing blanks and shorten the
        // key.
        case 0: return std::string(stored(kDocumentNo.position, kDocumentNo.width));
        case 1: return accountText + documentDate().mmddyy();
        case 2: return accountText + std::string(stored(kDocumentNo.position, kDocumentNo.width));
        case 3: return accountText + std::string(1, systemId());
        default: throw std::out_of_range("KRRECON has keys 0 to 3");
    }
}

}  // namespace kr::records
