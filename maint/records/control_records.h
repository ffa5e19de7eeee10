// KRONE, the company's control file (record length 255): one record per
// 2-character record id in positions 1-2, which is key 0. The three records:
// "R0" name and options, "R1" numbering, "GL" ledger interface. Byte 255 is
// the conversion flag in "R0" and kept as stored in the other two.
#pragma once

#include <string>
#include <string_view>

#include "maint/records/fixed_record.h"

namespace kr::records {

class ControlRecord : public FixedRecord {
public:
    static constexpr std::string_view kFileName = "KRONE";
    static constexpr std::size_t kRecordLength = 255;
    static constexpr int kKeyCount = 1;

    static constexpr TextField kRecordId{1, 2};

    std::string recordId() const { return std::string(stored(kRecordId.position, kRecordId.width)); }

    // Key 0 record id. Throws std::out_of_range for another number.
    std::string key(int keyNumber) const;

protected:
    // A new record: the id followed by blanks, as maintenance creates it.
    explicit ControlRecord(std::string_view id);
    ControlRecord(std::string_view bytes, std::size_t length) : FixedRecord(bytes, length) {}
};

// "R0": company name and address, interface switches, last interface date,
// forced entry balancing, conversion flag.
class OptionsRecord : public ControlRecord {
public:
    static constexpr std::string_view kId = "R0";

    static constexpr TextField kFirmName{3, 50};
    static constexpr TextField kFirmStreet{53, 50};
    static constexpr TextField kFirmCity{103, 20};
    static constexpr TextField kFirmState{123, 2};
    static constexpr TextField kFirmZip{125, 9};
    static constexpr CharField kInterfaceToAR{134};  // "Y" on, "N" off
    static constexpr CharField kInterfaceToAP{135};
    static constexpr CharField kInterfaceToPR{136};
    static constexpr CharField kInterfaceToGL{137};  // "Y" on, anything else off
    static constexpr DateField kInterfaceDate{138};
    static constexpr CharField kForceEntryBalancing{144};  // "Y" on, anything else off
    static constexpr CharField kConversionFlag{255};       // "1" after the upgrade conversion

    OptionsRecord() : ControlRecord(kId) {}
    explicit OptionsRecord(std::string_view bytes) : ControlRecord(bytes, kRecordLength) {}

    std::string firmName() const { return text(kFirmName); }
    void setFirmName(std::string_view v) { setText(kFirmName, v); }
    std::string firmStreet() const { return text(kFirmStreet); }
    void setFirmStreet(std::string_view v) { setText(kFirmStreet, v); }
    std::string firmCity() const { return text(kFirmCity); }
    void setFirmCity(std::string_view v) { setText(kFirmCity, v); }
    std::string firmState() const { return text(kFirmState); }
    void setFirmState(std::string_view v) { setText(kFirmState, v); }
    std::string firmZip() const { return text(kFirmZip); }
    void setFirmZip(std::string_view v) { setText(kFirmZip, v); }
    char interfaceToAR() const { return character(kInterfaceToAR); }
    void setInterfaceToAR(char v) { setCharacter(kInterfaceToAR, v); }
    char interfaceToAP() const { return character(kInterfaceToAP); }
    void setInterfaceToAP(char v) { setCharacter(kInterfaceToAP, v); }
    char interfaceToPR() const { return character(kInterfaceToPR); }
    void setInterfaceToPR(char v) { setCharacter(kInterfaceToPR, v); }
    char interfaceToGL() const { return character(kInterfaceToGL); }
    void setInterfaceToGL(char v) { setCharacter(kInterfaceToGL, v); }
    kr::rt::StoredDate interfaceDate() const { return date(kInterfaceDate); }
    void setInterfaceDate(const kr::rt::StoredDate& v) { setDate(kInterfaceDate, v); }
    char forceEntryBalancing() const { return character(kForceEntryBalancing); }
    void setForceEntryBalancing(char v) { setCharacter(kForceEntryBalancing, v); }
    char conversionFlag() const { return character(kConversionFlag); }
    void setConversionFlag(char v) { setCharacter(kConversionFlag, v); }
};

// "R1": last closing date and the next automatic document number.
class NumberingRecord : public ControlRecord {
public:
    static constexpr std::string_view kId = "R1";

    static constexpr DateField kLastClosingDate{3};
    static constexpr SingleField kNextDocumentNo{9};

    NumberingRecord() : ControlRecord(kId) {}
    explicit NumberingRecord(std::string_view bytes) : ControlRecord(bytes, kRecordLength) {}

    kr::rt::StoredDate lastClosingDate() const { return date(kLastClosingDate); }
    void setLastClosingDate(const kr::rt::StoredDate& v) { setDate(kLastClosingDate, v); }
    // Read through its printed text (a stored 1234 gives exactly 1234); a new
    // record's blanks read as a value below 0.005.
    double nextDocumentNo() const { return single(kNextDocumentNo); }
    void setNextDocumentNo(double v) { setSingle(kNextDocumentNo, v); }
    bool nextDocumentNoIsBlank() const { return isBlank(kNextDocumentNo); }
};

// "GL": how the distributions reach the general ledger.
class LedgerInterfaceRecord : public ControlRecord {
public:
    static constexpr std::string_view kId = "GL";

    static constexpr TextField kJournalKey{3, 2};
    static constexpr CharField kSummaryDetailPosting{5};       // "S" summary, "D" detail
    static constexpr CharField kDirectIntermediatePosting{6};  // "D" direct, "I" intermediate
    static constexpr TextField kDirectoryPath{7, 30};          // blank = default
    static constexpr CharField kAlternateLedgerFormat{37};     // "Y" / "N", kept only
    static constexpr TextField kMultiFormatCode{38, 3};

    LedgerInterfaceRecord() : ControlRecord(kId) {}
    explicit LedgerInterfaceRecord(std::string_view bytes) : ControlRecord(bytes, kRecordLength) {}

    std::string journalKey() const { return text(kJournalKey); }
    void setJournalKey(std::string_view v) { setText(kJournalKey, v); }
    char summaryDetailPosting() const { return character(kSummaryDetailPosting); }
    void setSummaryDetailPosting(char v) { setCharacter(kSummaryDetailPosting, v); }
    char directIntermediatePosting() const { return character(kDirectIntermediatePosting); }
    void setDirectIntermediatePosting(char v) { setCharacter(kDirectIntermediatePosting, v); }
    std::string directoryPath() const { return text(kDirectoryPath); }
    void setDirectoryPath(std::string_view v) { setText(kDirectoryPath, v); }
    char alternateLedgerFormat() const { return character(kAlternateLedgerFormat); }
    void setAlternateLedgerFormat(char v) { setCharacter(kAlternateLedgerFormat, v); }
    std::string multiFormatCode() const { return text(kMultiFormatCode); }
    void setMultiFormatCode(std::string_view v) { setText(kMultiFormatCode, v); }
};

}  // namespace kr::records
