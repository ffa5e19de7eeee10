// The installation of the reconciliation sessions, made by kr-setup in a
// scratch directory: company DEMO with station S1, a program directory whose
// KRRPTMNT is the report-selection stand-in, the cash accounts and bank-book
// items of a test loaded through kr-db, and kr run headless on it with a key
// script, a fixed date and time.
#pragma once

#include "tests/support/kr_installation.h"
#include "tests/support/program_run.h"

#include <string>
#include <vector>

namespace kr::recontest {

using testsupport::Padded;
using testsupport::ReadFile;
using testsupport::RowOf;
using testsupport::Screens;
using testsupport::ScreenWith;

// A KRRECON record and a KRACCNT record as the files hold them.
std::string Item(const std::string& doc, char system, const std::string& mmddyy, const std::string& account,
                 const std::string& description, double book, double bank, char flag = 'N');
std::string CashAccount(const std::string& account, const std::string& description, const std::string& mmddyy,
                        double balance);

// kr-db dump lines of records, sorted.
std::vector<std::string> DumpLines(const std::vector<std::string>& records);

class ReconInstallation : public testsupport::KrInstallation {
public:
    explicit ReconInstallation(const std::string& name);

    // The KRRECON item with document number `doc` replaced by `record`,
    // through the record manager as another station would; its status.
    int ReplaceItem(const std::string& doc, const std::string& record);
    // The file's records as kr-db dumps them, a line each, sorted.
    std::vector<std::string> Dump(const std::string& file) const;
    // The hand-over report selection writes for report 6 or 8 (lines of the
    // stand-in's hand-over file).
    void HandOver(int report, const std::string& lines);
    // The report numbers the stand-in was started for, in order.
    std::vector<std::string> ReportSelectionStarts() const;

    // kr --headless on station S1; kr's exit status, the screen log in `log`.
    int Session(const std::string& keys, std::string& log);
};

}  // namespace kr::recontest
