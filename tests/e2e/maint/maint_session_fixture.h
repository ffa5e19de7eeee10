// The demo installation of the maintenance sessions, made by kr-setup: kr
// run headless on it from the menu, records placed through the record
// manager, kr-db's dumps and the station's communication area.
#pragma once

#include "platform/recman/operations.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/values/mbf.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kr::mainttest {

namespace fs = std::filesystem;


inline std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a program with its arguments, standard output into `out`.
inline int runProgram(const std::vector<std::string>& argv, std::string* out = nullptr,
                      const std::vector<std::pair<std::string, std::string>>& env = {}) {
    std::vector<std::string> environment;
    for (const auto& [k, v] : env) environment.push_back(k + "=" + v);
    const testsupport::ProgramRun run = testsupport::RunProgram(argv, testsupport::Collect::StandardOutput, environment);
    if (out != nullptr) *out = run.output;
    return run.status;
}

inline std::string bin(const char* name) { return std::string(KR_BIN_DIR) + "/" + name; }

// The keys that open maintenance screen n from the top menu.
inline std::string openScreen(int n) {
    std::string keys = "<Enter>";
    for (int i = 1; i < n; ++i) keys += " <Down>";
    return keys + " <Enter> ";
}
inline const std::string leaveModule = " <Esc> <Esc>";

class MaintSession : public ::testing::Test {
protected:
    fs::path home, company;

    void SetUp() override {
        home = fs::temp_directory_path() /
               ("kr_e2e_maint_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        std::string out;
        ASSERT_EQ(runProgram({bin("kr-setup"), "--home", home.string()}, &out), 0) << out;
        company = home / "drive_c" / "SUITE" / "DEMO";
    }
    void TearDown() override {
        kr::recman::closeAll();
        fs::remove_all(home);
    }

    // Runs a headless session of station `station`; the screen log comes back.
    std::string session(const std::string& keys, const std::string& station = "S1", int* status = nullptr) {
        const fs::path keysPath = home / ("keys_" + station + ".txt");
        const fs::path logPath = home / ("screen_" + station + ".log");
        std::ofstream(keysPath) << keys << "\n";
        fs::remove(logPath);
        const int rc = runProgram({bin("kr"), "--home", home.string(), "--station", station, "--date", "03/15/24",
                                   "--headless", "--keys", keysPath.string(), "--screen-log", logPath.string()},
                                  nullptr, {{"KR_PAUSE_US", "0"}, {"KR_SIGNAL_DIR", home.string()}});
        if (status != nullptr) *status = rc;
        return readAll(logPath);
    }

    std::string dump(const std::string& file) {
        std::string out;
        EXPECT_EQ(runProgram({bin("kr-db"), "dump", company.string(), file}, &out), 0);
        return out;
    }

    void insert(const std::string& file, const std::vector<std::string>& records) {
        std::string path = (company / file).string() + std::string(1, '\0');
        std::string data;
        ASSERT_EQ(kr::recman::call(kr::recman::kOpOpen, path, 0, data, 90), 0);
        for (const std::string& r : records) {
            std::string key(30, ' ');
            data = r;
            ASSERT_EQ(kr::recman::call(kr::recman::kOpInsert, key, 0, data, 90), 0) << r;
        }
        std::string key(30, ' ');
        kr::recman::call(kr::recman::kOpClose, key, 0, data, 90);
    }

    int areaByte(const std::string& station, int n) {
        const std::string bytes = readAll(home / "stations" / (station + ".area"));
        return n < static_cast<int>(bytes.size()) ? static_cast<unsigned char>(bytes[static_cast<std::size_t>(n)]) : -1;
    }

    static std::string escaped(const std::string& bytes) {
        std::string s;
        char buf[8];
        for (unsigned char c : bytes) {
            if (c == '\\') s += "\\\\";
            else if (c >= 0x20 && c <= 0x7E) s += static_cast<char>(c);
            else {
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                s += buf;
            }
        }
        return s;
    }
    // Changes control record `id` of KRONE (inserted as the id and blanks
    // when it is missing): `bytes` at 0-based `at`.
    void patchControlRecord(const std::string& id, std::size_t at, const std::string& bytes) {
        std::string path = (company / "KRONE").string() + std::string(1, '\0');
        std::string data;
        ASSERT_EQ(kr::recman::call(kr::recman::kOpOpen, path, 0, data, 91), 0);
        std::string key = pad(id, 30);
        data.assign(255, ' ');
        const bool found = kr::recman::call(kr::recman::kOpGetEqual, key, 0, data, 91) == 0;
        if (!found) data = pad(id, 255);
        data.replace(at, bytes.size(), bytes);
        key = pad(id, 30);
        ASSERT_EQ(kr::recman::call(found ? kr::recman::kOpUpdate : kr::recman::kOpInsert, key, 0, data, 91), 0);
        kr::recman::call(kr::recman::kOpClose, key, 0, data, 91);
    }

    // The company's G/L chart 001 with the accounts of the test fixture,
    // opened by the menu: the G/L switch of "R0" on, chart code 001 in "GL".
    void useFixtureChart() {
        std::ifstream in(std::string(KR_SOURCE_DIR) + "/install/fixtures/GLCHART.001");
        std::vector<std::string> accounts;
        for (std::string line; std::getline(in, line);) accounts.push_back(pad(line, 65));
        ASSERT_FALSE(accounts.empty());
        insert("GLCHART.001", accounts);
        patchControlRecord("R0", 136, "Y");
        patchControlRecord("GL", 37, "001");
    }

    static std::string pad(std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    }
};

}  // namespace kr::mainttest
