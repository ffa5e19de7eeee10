// Printer routes from the settings and the disk output name check, as tables.
#include "lib/output_selection.h"
#include "lib/printer_routes.h"

#include <gtest/gtest.h>

namespace kr::lib {
namespace {

// Checks route lookup and the disk output name rule with tables of inputs and expected results.
// settingsWith parses settings from text held in memory, with /home/kr as the home, so the
// expected host paths follow from that home and the station name. The base text gives LPT1 a host
// file, which the cases then use or bypass by adding route sections.
const char* const BaseSettings =
    "[installation]\nbase_directory = C:\\SUITE\nprogram_directory = /tmp\n"
    "[drives]\nC = drive_c\n[module_drives]\nSX = C C\nLOW = C\n[company DEMO]\nname = DEMO\n"
    "[printers]\nLPT1 = spool/lpt1.prn\n";

// The extra text follows the [printers] section, so it has to open with a section header of its
// own. A failed parse is recorded but does not stop the calling test.
rt::InstallationSettings settingsWith(const std::string& extra) {
    rt::InstallationSettings s;
    std::string error;
    EXPECT_TRUE(rt::InstallationSettings::parse(std::string(BaseSettings) + extra, "kr.conf", "/home/kr", s, error))
        << error;
    return s;
}

TEST(PrinterRoutes, RouteByDeviceOrNetworkPath) {
    // Upper and lower case are mixed on purpose: "Office" has to match OFFICE, and "lpt2:" has to
    // match LPT2.
    const rt::InstallationSettings s = settingsWith(
        "[print_route LASER]\nserver = Office\nshare = laser\ncommand = lp -d LASER\n"
        "[print_route PORT2]\ndevice = lpt2:\nfile = /var/spool/lpt2.prn\n");
    const PrinterRoutes routes(s, "s1");
    // The path is a std::string because one case ends in two zero bytes, which a plain C string
    // would lose. The LPT1 cases show that a network path takes precedence over the port's own
    // host file.
    struct Case {
        const char* device;
        std::string path;
        PrintRoute::Kind kind;
        const char* host;  // empty: a job file
    } cases[] = {
        {"LPT1:", "", PrintRoute::Kind::DeviceFile, "/home/kr/spool/lpt1.prn"},
        {"LPT2:", "", PrintRoute::Kind::SpoolFile, "/var/spool/lpt2.prn"},
        {"lpt3:", "", PrintRoute::Kind::SpoolFile, "/home/kr/print/S1/LPT3.PRN"},
        {"LPT1:", "\\\\OFFICE\\LASER", PrintRoute::Kind::Command, ""},
        {"LPT1:", "\\\\OFFICE\\LASER" + std::string(2, '\0'), PrintRoute::Kind::Command, ""},
        {"LPT2:", "\\\\OTHER\\Q/../X", PrintRoute::Kind::SpoolFile, "/home/kr/print/S1/OTHER_Q____X.PRN"},
    };
    for (const Case& c : cases) {
        PrintRoute r;
        std::string error;
        ASSERT_TRUE(routes.routeFor(c.device, c.path, r, error)) << c.device << " " << error;
        EXPECT_EQ(r.kind, c.kind) << c.device << " " << c.path;
        if (*c.host != '\0') {
            EXPECT_EQ(r.hostFile, c.host);
        }
    }
    PrintRoute r;
    std::string error;
    ASSERT_TRUE(routes.routeFor("LPT1:", "\\\\OFFICE\\LASER", r, error));
    EXPECT_EQ(r.command, (std::vector<std::string>{"lp", "-d", "LASER"}));
    EXPECT_EQ(r.port, "LPT1");
    // Only the first 22 characters are compared, since the process id that follows differs from
    // run to run.
    EXPECT_EQ(r.hostFile.substr(0, 22), "/home/kr/print/S1/LPT1");
}

TEST(PrinterRoutes, RefusedDevicesAndMalformedRoutes) {
    const PrinterRoutes plain(settingsWith(""), "S1");
    PrintRoute r;
    std::string error;
    // "LPT1:x" is refused because only a colon at the end is taken off.
    for (const char* device : {"C:\\AUTOEXEC.BAT", "", "NUL", "../x", "LPT1:x"})
        EXPECT_FALSE(plain.routeFor(device, "", r, error)) << device;
    EXPECT_FALSE(plain.routeFor("LPT1:", "\\\\SERVERONLY", r, error));
    EXPECT_NE(RedirectPrinter(plain, "C:\\AUTOEXEC.BAT", ""), 0);

    // The server section has nothing to do with LPT2, yet the lookup must fail: a malformed
    // section is an error whichever printer is asked for.
    for (const char* bad : {"[print_route X]\ndevice = LPT2\n",                                  // neither command nor file
                            "[print_route X]\ndevice = LPT2\nfile = a\ncommand = b\n",           // both
                            "[print_route X]\nserver = S\nfile = a\n",                           // server without share
                            "[print_route X]\ndevice = LPT2\nfile = a\ncolour = red\n"}) {       // unknown key
        const rt::InstallationSettings s = settingsWith(bad);
        EXPECT_FALSE(PrinterRoutes(s, "S1").routeFor("LPT2:", "", r, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(DiskOutputName, DosNamesOnly) {
    // "12345678" and "123456789" mark the limit of eight characters from both sides.
    for (const char* good : {"REP1", "rep1", "A", "12345678", "R-1_$", "(X)"}) EXPECT_TRUE(IsDiskOutputName(good)) << good;
    for (const char* bad : {"", "123456789", "A.B", "A B", "A/B", "A\\B", "A*", "A?", "A:", "..", "A+B"})
        EXPECT_FALSE(IsDiskOutputName(bad)) << bad;
}

}  // namespace
}  // namespace kr::lib
