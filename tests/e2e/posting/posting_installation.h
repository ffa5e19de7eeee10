// The installation of the posting sessions, made by kr-setup in a scratch
// directory: company DEMO ("DEMO COMPANY") with station S1, two distribution
// types, records loaded and files replaced through kr-db, and kr run headless
// on it with a key script, a fixed date and a fixed time.
#pragma once

#include <string>
#include <vector>

namespace kr::postingtest {

std::string Padded(std::string text, std::size_t width);
std::string ReadBytes(const std::string& path);

// A record of a file in kr-db's one-line form, a line each.
std::string DumpOf(const std::vector<std::string>& records);

// Manual transaction, distribution record and bank-book item as the files
// hold them.
std::string Transaction(const std::string& doc, const std::string& mmddyy, const std::string& type,
                        const std::string& description, const std::string& account, double amount);
std::string DistributionOf(const std::string& transaction);
std::string BankBookItemOf(const std::string& transaction);

// The records of a fixture file of install/fixtures/posting.
std::vector<std::string> FixtureRecords(const std::string& file);

class PostingInstallation {
public:
    // `settings` are added to kr.conf (sections of their own); a locked
    // record or file is retried `lockRetries` times before the user is asked.
    explicit PostingInstallation(const std::string& name, const std::string& settings = "", int lockRetries = 1);
    ~PostingInstallation();
    PostingInstallation(const PostingInstallation&) = delete;
    PostingInstallation& operator=(const PostingInstallation&) = delete;

    const std::string& home() const { return home_; }
    std::string suite() const { return home_ + "/drive_c/SUITE"; }
    std::string company() const { return suite() + "/DEMO"; }
    std::string work() const { return suite() + "/WORK001"; }
    // Empty when every step so far worked, else what failed.
    const std::string& error() const { return error_; }

    // kr-db load of records (bytes) into a company file.
    void Load(const std::string& file, const std::vector<std::string>& records);
    // kr-db load of a fixture file of install/fixtures/posting.
    void LoadFixture(const std::string& file);
    // The company file made again, empty, from `templateText`.
    void Recreate(const std::string& file, const std::string& templateText);
    // The company file made again from its installation template.
    void Recreate(const std::string& file);
    std::string Dump(const std::string& file) const;  // kr-db dump

    // A second station, S2 (kr-setup --station).
    void AddStation(const std::string& station);

    // kr --headless on station S1 with the key script; kr's exit status, the
    // screen log in `log`.
    int Session(const std::string& keys, std::string& log);
    // kr --headless on `station`, running beside others: Start returns the
    // process, Finish its exit status and the screen log. The key scripts'
    // <Signal NAME> and <WaitFor NAME> meet in the installation directory.
    int Start(const std::string& station, const std::string& keys);
    int Finish(int process, const std::string& station, std::string& log);

private:
    void Fail(const std::string& what);

    std::string home_;
    std::string error_;
};

// The screens of a screen log, each from its "--- " header line (key waits
// and the viewer's files).
std::vector<std::string> Screens(const std::string& log);
// The first screen at or after screen `from` that contains `text`; empty
// when none.
std::string ScreenWith(const std::vector<std::string>& screens, const std::string& text, std::size_t from = 0);
std::size_t IndexOfScreenWith(const std::vector<std::string>& screens, const std::string& text, std::size_t from = 0);
// Row `row` (1-25) of a screen.
std::string RowOf(const std::string& screen, int row);

}  // namespace kr::postingtest
