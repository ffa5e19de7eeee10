// The shell key (F6 four times) in headless menu sessions: with security on
// it is the item KRSHELL, option 0, of the security file; with the shell
// switched off in the installation settings it is refused with a notice.
// The shell program of the installation is a script that leaves a mark, so
// the test sees whether the shell ran; a refusal keeps the menu on its item.
#include "menu/definition/security_records.h"
#include "tests/e2e/menu/menu_installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using kr::menu::SecurityRecord;
using kr::menutest::MenuInstallation;

namespace {

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// The settings' [shell] section replaced by `allowed` and a script that
// leaves <home>/shell.ran.
void SetShell(const MenuInstallation& inst, const std::string& allowed) {
    const std::string script = inst.home() + "/shell.sh";
    std::ofstream(script) << "#!/bin/sh\ntouch '" << inst.home() << "/shell.ran'\n";
    fs::permissions(script, fs::perms::owner_all);
    const std::string conf = inst.home() + "/kr.conf";
    std::stringstream text;
    text << std::ifstream(conf).rdbuf();
    std::string s = text.str();
    const std::string old = "[shell]\nallowed = yes\n";
    ASSERT_NE(s.find(old), std::string::npos) << s;
    s.replace(s.find(old), old.size(), "[shell]\nallowed = " + allowed + "\nprogram = " + script + "\n");
    std::ofstream(conf) << s;
}

// The row with the selection bar of the last menu screen of the log.
std::string BarRow(const std::string& log) {
    const std::size_t at = log.rfind("--- KRMENU wait");
    if (at == std::string::npos) return "";
    std::istringstream in(log.substr(at));
    for (std::string line; std::getline(in, line);)
        if (line.find("\u25BA") != std::string::npos) return line;
    return "";
}

TEST(MenuShellKey, ObeysTheMenuSecurityAndTheShellSetting) {
    const struct {
        const char* name;
        bool security;
        const char* allowed;
        char access;  // the KRSHELL record's access flag, 0: no record
        bool runs;
        const char* notice;
        const char* dismiss;
    } cases[] = {
        {"denied", true, "yes", 'N', false, "Access Denied  -  Press <Enter> to continue", "<Enter> "},
        {"allowed by its record", true, "yes", 'Y', true, nullptr, ""},
        {"no record", true, "yes", 0, true, nullptr, ""},
        {"security off", false, "yes", 'N', true, nullptr, ""},
        {"switched off", false, "no", 0, false, "This Option is currently disabled.", "<Esc> "},
        {"switched off, security on", true, "no", 0, false, "This Option is currently disabled.", "<Esc> "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuInstallation inst(testName() + std::to_string(&c - cases), c.security ? "security_active = 1\n" : "");
        ASSERT_EQ(inst.error(), "");
        inst.Install(std::string(KR_BIN_DIR) + "/KRSHELL", "KRSHELL");
        SetShell(inst, c.allowed);
        if (c.access != 0)
            inst.Insert(inst.suite() + "/USER1", "SXSEC", {SecurityRecordBytes(SecurityRecord{"KRSHELL", 0, c.access, 'R'})});
        // On item 3, F6 four times; a refusal is dismissed and the menu left.
        std::string log;
        ASSERT_EQ(inst.Session("S1", std::string("<Down> <Down> <F6> <F6> <F6> <F6> ") + c.dismiss + "<Esc>", log), 0)
            << log;
        EXPECT_EQ(fs::exists(inst.home() + "/shell.ran"), c.runs) << log;
        if (c.notice != nullptr) {
            EXPECT_NE(log.find(c.notice), std::string::npos) << log;
            EXPECT_EQ(log.find("--- KRSHELL"), std::string::npos) << log;
            EXPECT_NE(BarRow(log).find("CORRECT TRANSACTIONS"), std::string::npos) << "the menu stays on its item\n" << log;
        }
    }
}

}  // namespace
