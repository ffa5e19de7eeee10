// KRPOST: the items that the receivables, payables and payroll modules left
// in ARKR, APKR and PRKR move into the bank book (KRRECON, slot 1) when they
// are dated on or before an AS OF date (by the four-digit year), counted per
// system, and the AS OF date is stamped into the options record "R0" of
// KRONE (slot 13); a company without "R0" has every switch off, so nothing
// is posted and nothing stamped. The pass is one record-manager transaction begun before
// the first read; each bank-book item is written before its interface record
// is deleted, and a refused write rolls the whole pass back with a message,
// so every item ends up in exactly one of the two files.
#pragma once

#include "frame/program.h"
#include "posting/pass_transaction.h"

#include <array>
#include <string>

namespace kr::posting {

inline constexpr std::string_view InterfacePostingTitle = "POST OTHER SYSTEMS TO BANK BOOK";
inline constexpr std::string_view FinalStatusTitle = "FINAL BANKBOOK POSTING STATUS";

// One source system: its interface file, slot, switch and SystemId.
struct SourceSystemFile {
    const char* listItem;
    const char* statusName;
    const char* postingText;
    const char* fileName;
    int slot;
    char systemId;
    int documentLength;  // 5 for A/R, whose numbers get a leading "0"
};

extern const std::array<SourceSystemFile, 3> SourceSystemFiles;

// The KRRECON item built from an interface record of system `s`.
std::string BankBookItemFromInterface(const SourceSystemFile& s, const std::string& interfaceRecord);

class InterfacePosting {
public:
    enum class Outcome { Left, Posted, NothingPosted };

    explicit InterfacePosting(frame::Program& program);

    // The whole run up to the exit.
    Outcome PostOtherSystems();
    const std::array<long, 3>& posted() const { return posted_; }

private:
    bool PostSystem(std::size_t index, const std::string& asOf);
    void ShowCentredStatus(std::string_view message);
    void ShowFinalStatus();
    void Refuse(const std::string& message);

    frame::Program& p_;
    PassTransaction pass_;
    std::array<long, 3> posted_{};
    std::array<bool, 3> selected_{};
};

}  // namespace kr::posting
