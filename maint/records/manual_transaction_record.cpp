// KRTRAN: the blank transaction and the key values.
#include "maint/records/manual_transaction_record.h"

#include <stdexcept>

namespace kr::records {

// Builds the blank transaction and joins fields into keys. The amount is set after the base has
// filled in blanks, since blank bytes do not decode to 0.
ManualTransactionRecord::ManualTransactionRecord() : FixedRecord(kRecordLength) { setAmount(0.0); }

std::string ManualTransactionRecord::key(int keyNumber) const {
    // Taken from the stored bytes, because documentNo() drops trailing blanks and would shorten
    // the key.
    const std::string documentNoBytes(stored(kDocumentNo.position, kDocumentNo.width));
    switch (keyNumber) {
        case 0: return documentNoBytes;
        case 1: return account().text() + documentDate().mmddyy();
        case 2: return account().text() + documentNoBytes;
        default: throw std::out_of_range("KRTRAN has keys 0 to 2");
    }
}

}  // namespace kr::records
