// The G/L interface of the distribution report: the company's interface
// options, the G/L files (KRGLTRAN in a generating run; GLTRAN in direct
// mode; GLONE when the G/L interface is on), one transaction per
// distribution or per account group, and the close-off at the end of the
// run (the header record of KRGLTRAN and the general ledger's "R9" flag).
//
// The transactions of the run are kept until the close-off and only then
// written into KRGLTRAN, records 2 on and the header last: a run that ends
// early (an abort of the print, a sort failure, a fatal status) leaves the
// interface file of the previous run as it was, byte for byte, just as the
// record-manager transaction leaves KRDIST, KRDISTH and GLTRAN.
//
// Only a generating run writes KRGLTRAN. A report-only run leaves it as it
// is: the transactions of an earlier generating run that the general ledger
// has not taken yet stay there, and the distributions of this run, still in
// KRDIST, are not offered to the general ledger before they are purged.
#pragma once

#include "frame/program.h"

#include <string>
#include <vector>

namespace kr::reports {

inline constexpr int GlOneSlot = 19;
inline constexpr int InterfaceFileSlot = 20;
inline constexpr int LedgerTransactionSlot = 14;
inline constexpr int ControlFileSlot = 13;
inline constexpr int LedgerRecordLength = 75;

struct InterfaceOptions {
    std::string JournalKey = "KR";
    std::string SummaryDetailPosting = "D";
    std::string DirectIntermediatePosting = "D";
    std::string DirectoryPath = std::string(30, ' ');
    std::string InterfaceToGL = "N";
};

// Reads "GL" and "R0" of KRONE (slot 13); a record that is not there leaves
// its defaults.
InterfaceOptions ReadInterfaceOptions(frame::Program& program);

// The 75-byte G/L transaction.
std::string LedgerTransactionRecord(const std::string& account, const std::string& journalKey,
                                    const std::string& description, const std::string& mmddyy,
                                    const std::string& reference, double amount);

class LedgerInterface {
public:
    LedgerInterface(frame::Program& program, InterfaceOptions options, bool generate);

    const InterfaceOptions& options() const { return options_; }
    bool directMode() const { return direct_; }
    // Whether the close-off writes the number of transactions into the
    // header: a generating run in interface-file mode (direct mode writes 0).
    bool countsInHeader() const { return generate_ && options_.DirectIntermediatePosting != "D"; }

    void OpenGeneralLedgerFiles();
    // Counts the transaction and keeps it for KRGLTRAN; in direct mode it is
    // inserted into GLTRAN at once.
    void WriteGeneralLedgerTransaction(const std::string& account, const std::string& mmddyy,
                                       const std::string& reference, const std::string& description, double amount);
    // The kept transactions into KRGLTRAN, the header record and, for a
    // generating direct run, the "R9" flag.
    void CloseOff();

private:
    void OpenInGeneralLedgerPath(int slot, const std::string& name, int state, int recordLength);

    frame::Program& program_;
    InterfaceOptions options_;
    bool generate_;
    bool direct_ = false;
    int counter_ = 1;
    std::vector<std::string> pending_;  // records 2 on of KRGLTRAN
};

}  // namespace kr::reports
