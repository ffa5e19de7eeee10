// An installation of kr for the end-to-end sessions, made by kr-setup in a
// scratch directory: company DEMO ("DEMO COMPANY", empty or with the demo
// bank book) with station S1, company files loaded and dumped through kr-db,
// and kr run headless on it with a key script, a fixed date and a fixed time;
// the screen log split into screens.
#pragma once

#include <string>
#include <vector>

namespace kr::testsupport {

// `text` cut or filled with blanks to `width`.
std::string Padded(std::string text, std::size_t width);

// Records of a file in kr-db's one-line form, a line each.
std::string DumpOf(const std::vector<std::string>& records);

class KrInstallation {
public:
    enum class Company { Empty, Demo };  // Demo: kr-setup --demo
    // The installation in <temp>/kr_e2e_<folder>_<pid>_<name>.
    KrInstallation(const std::string& folder, const std::string& name, Company company = Company::Empty);
    ~KrInstallation();
    KrInstallation(const KrInstallation&) = delete;
    KrInstallation& operator=(const KrInstallation&) = delete;

    const std::string& home() const { return home_; }
    std::string suite() const { return home_ + "/drive_c/SUITE"; }
    std::string company() const { return suite() + "/DEMO"; }
    std::string work() const { return suite() + "/WORK001"; }
    // Empty when every step so far worked, else what failed first.
    const std::string& error() const { return error_; }

    // kr-db load of records (bytes) into a company file.
    void Load(const std::string& file, const std::vector<std::string>& records);
    // kr-db load of a company file from a file of kr-db's one-line form;
    // whether this load worked.
    bool LoadFrom(const std::string& file, const std::string& dumpPath);
    // kr-db create of a company file from a template file.
    void Create(const std::string& file, const std::string& templatePath);
    // kr-db dump of a company file, as it prints it.
    std::string DumpText(const std::string& file) const;

    // A further station (kr-setup --station).
    void AddStation(const std::string& station);

    // The processing date of the sessions started from now on (03/15/24
    // unless set).
    void SetDate(const std::string& mmddyy) { date_ = mmddyy; }

    // kr --headless on `station` with the key script, KR_PAUSE_US=0 and the
    // `environment` entries (NAME=VALUE): Start returns the process, Finish
    // waits for it and gives its exit status and the screen log.
    int Start(const std::string& station, const std::string& keys, const std::vector<std::string>& environment = {});
    int Finish(int process, const std::string& station, std::string& log);

protected:
    void Fail(const std::string& what);

private:
    std::string home_;
    std::string error_;
    std::string date_ = "03/15/24";
};

// The screens of a screen log, each from its "--- " header line.
std::vector<std::string> Screens(const std::string& log);
// The first screen at or after screen `from` that contains `text`; empty /
// npos when none.
std::size_t IndexOfScreenWith(const std::vector<std::string>& screens, const std::string& text, std::size_t from = 0);
std::string ScreenWith(const std::vector<std::string>& screens, const std::string& text, std::size_t from = 0);
// Row `row` (1-25) of a screen.
std::string RowOf(const std::string& screen, int row);

}  // namespace kr::testsupport
