// An installation for the menu's sessions, made by kr-setup in a scratch
// directory: its paths, its settings, records placed in its files, and kr
// run on it headless with a key script.
#pragma once

#include "tests/support/kr_installation.h"
#include "tests/support/program_run.h"

#include <string>
#include <vector>

namespace kr::menutest {

std::string Word(int value);  // a 16-bit integer as stored
using testsupport::Padded;

// The output (with the errors) and exit status of a program run from an
// argument vector.
using Run = testsupport::ProgramRun;
Run RunProgram(const std::vector<std::string>& argv);

class MenuInstallation : public testsupport::KrInstallation {
public:
    // kr-setup makes company DEMO ("DEMO COMPANY") with station S1 (USER1,
    // WORK001); the programs are those of `programs` (a directory of links
    // made here), so the test chooses which ones are installed.
    // `areaSettings` are lines of the [area] section besides no busy waits
    // and one retry for a locked record.
    explicit MenuInstallation(const std::string& name, const std::string& areaSettings = "");

    std::string programs() const { return home() + "/bin"; }

    // Links a program of the build (or a stand-in) into the program directory.
    void Install(const std::string& path, const std::string& name);

    void Insert(const std::string& directory, const std::string& file, const std::vector<std::string>& records);
    std::string Dump(const std::string& directory, const std::string& file) const;  // kr-db dump

    // kr --headless on station `station`; returns kr's exit status, the
    // screen log in `log`. `environment` entries are NAME=VALUE.
    int Session(const std::string& station, const std::string& keys, std::string& log,
                const std::vector<std::string>& environment = {});
    int AreaByte(const std::string& station, int offset) const;

    // kr --headless on `station` running beside other stations: the process
    // (Finish gives its end and log). The key scripts' <Signal NAME> and
    // <WaitFor NAME> meet in the installation directory.
    int StartStation(const std::string& station, const std::string& keys);
    // Whether a station gave the signal `name` within 30 seconds.
    bool AwaitSignal(const std::string& name) const;
};

}  // namespace kr::menutest
