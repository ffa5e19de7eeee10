// The installation of the posting sessions, made by kr-setup in a scratch
// directory: company DEMO ("DEMO COMPANY") with station S1, two distribution
// types, records loaded and files replaced through kr-db, and kr run headless
// on it with a key script, a fixed date and a fixed time.
#pragma once

#include "tests/support/kr_installation.h"
#include "tests/support/program_run.h"

#include <string>
#include <vector>

namespace kr::postingtest {

using testsupport::DumpOf;
using testsupport::IndexOfScreenWith;
using testsupport::Padded;
using testsupport::ReadFile;
using testsupport::RowOf;
using testsupport::Screens;
using testsupport::ScreenWith;

// Manual transaction, distribution record and bank-book item as the files
// hold them.
std::string Transaction(const std::string& doc, const std::string& mmddyy, const std::string& type,
                        const std::string& description, const std::string& account, double amount);
std::string DistributionOf(const std::string& transaction);
std::string BankBookItemOf(const std::string& transaction);

// The records of a fixture file of install/fixtures/posting.
std::vector<std::string> FixtureRecords(const std::string& file);

class PostingInstallation : public testsupport::KrInstallation {
public:
    // `settings` are added to kr.conf (sections of their own); a locked
    // record or file is retried `lockRetries` times before the user is asked.
    explicit PostingInstallation(const std::string& name, const std::string& settings = "", int lockRetries = 1);

    // kr-db load of a fixture file of install/fixtures/posting.
    void LoadFixture(const std::string& file);
    // The company file made again, empty, from `templateText`.
    void Recreate(const std::string& file, const std::string& templateText);
    // The company file made again from its installation template.
    void Recreate(const std::string& file);
    std::string Dump(const std::string& file) const { return DumpText(file); }

    // kr --headless on station S1 with the key script; kr's exit status, the
    // screen log in `log`.
    int Session(const std::string& keys, std::string& log);
    // kr --headless on `station`, running beside others: Start returns the
    // process, Finish its exit status and the screen log. The key scripts'
    // <Signal NAME> and <WaitFor NAME> meet in the installation directory.
    int Start(const std::string& station, const std::string& keys);
};

}  // namespace kr::postingtest
