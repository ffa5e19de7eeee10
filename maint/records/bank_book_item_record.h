// KRRECON, the bank-book items: one record per cheque, deposit or adjustment of
// a cash account, record length 75.
#pragma once

#include <string>
#include <string_view>

#include "maint/records/fixed_record.h"

namespace kr::records {

class BankBookItemRecord : public FixedRecord {
public:
    static constexpr std::string_view kFileName = "KRRECON";
    static constexpr std::size_t kRecordLength = 75;
    static constexpr int kKeyCount = 4;

    static constexpr TextField kDocumentNo{1, 6};
    static constexpr CharField kSystemId{7};  // "1" A/P, "2" P/R, "3" A/R, "4" K/R
    static constexpr DateField kDocumentDate{8};
    static constexpr AccountField kCashAccountNumber{14};
    static constexpr TextField kDescription{22, 30};
    static constexpr AmountField kBookAmount{52};
    static constexpr AmountField kBankAmount{60};
    static constexpr CharField kReconciledFlag{68};  // "N" new, "Y" counted as outstanding

    // A new item: blanks, both amounts 0.
    BankBookItemRecord();
    explicit BankBookItemRecord(std::string_view bytes) : FixedRecord(bytes, kRecordLength) {}

    std::string documentNo() const { return text(kDocumentNo); }
    void setDocumentNo(std::string_view v) { setText(kDocumentNo, v); }
    char systemId() const { return character(kSystemId); }
    void setSystemId(char v) { setCharacter(kSystemId, v); }
    kr::rt::StoredDate documentDate() const { return date(kDocumentDate); }
    void setDocumentDate(const kr::rt::StoredDate& v) { setDate(kDocumentDate, v); }
    AccountNumber cashAccountNumber() const { return account(kCashAccountNumber); }
    void setCashAccountNumber(const AccountNumber& v) { setAccount(kCashAccountNumber, v); }
    std::string description() const { return text(kDescription); }
    void setDescription(std::string_view v) { setText(kDescription, v); }
    double bookAmount() const { return amount(kBookAmount); }
    void setBookAmount(double v) { setAmount(kBookAmount, v); }
    double bankAmount() const { return amount(kBankAmount); }
    void setBankAmount(double v) { setAmount(kBankAmount, v); }
    char reconciledFlag() const { return character(kReconciledFlag); }
    void setReconciledFlag(char v) { setCharacter(kReconciledFlag, v); }

    // Key 0 document number; 1 cash account + date (MMDDYY); 2 cash account +
    // document number; 3 cash account + system id. Throws std::out_of_range
    // for another key number.
    std::string key(int keyNumber) const;
};

}  // namespace kr::records
