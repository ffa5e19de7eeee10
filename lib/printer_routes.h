// Where printer output goes on this host. Each printer of the printer table
// ("LPT1:", or a network path \\SERVER\SHARE on a port) is routed by the
// installation settings to a spool file or to a print command:
//
//   [print_route LASER]          one section per route, any label
//   server = OFFICE              a network printer: server and share, or
//   share = LASER
//   device = LPT2                a local port
//   command = lp -d LASER        run without a shell, the report on its standard input
//   file = spool/laser.prn       or a spool file the output is added to
//
// A local port with no route uses its [printers] host file when the settings
// give one. Without any setting the output is added to a spool file named
// after the printer (LPT1.PRN, OFFICE_LASER.PRN) in the station's print
// directory, <KR_HOME>/print/<STATION>, so nothing is lost.
//
// RedirectPrinter connects the port to the route: afterwards opening the
// port ("LPT1:") writes the route's file; a command route collects the report
// in a job file. CancelPrinterRedirection, called by the report exit after
// the report output is closed, hands a collected job to its command.
#pragma once

#include "platform/runtime/dos/installation_settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace kr::lib {

struct PrintRoute {
    enum class Kind { DeviceFile, SpoolFile, Command };
    Kind kind = Kind::SpoolFile;
    std::string port;                  // "LPT1"
    std::string hostFile;              // the file the port writes
    std::vector<std::string> command;  // Command: program and arguments
};

class PrinterRoutes {
public:
    PrinterRoutes(const rt::InstallationSettings& settings, std::string station);

    // The route of a printer: `device` as the printer table holds it
    // ("LPT1:"), `networkPath` "\\SERVER\SHARE" or empty. False with a reason
    // when the device is no printer port or a route section is malformed.
    bool routeFor(std::string_view device, std::string_view networkPath, PrintRoute& route,
                  std::string& error) const;

    // The station's print directory on the host.
    std::string printDirectory() const;

private:
    const rt::InstallationSettings& settings_;
    std::string station_;
};

// Connects the printer's port to its route; 0 when output can go there, else
// non-zero (no printer port, a malformed route, a print command that is not
// installed, a spool directory that cannot be made).
int RedirectPrinter(const PrinterRoutes& routes, std::string_view device, std::string_view networkPath);

// After the report output was closed: a command route runs its command with
// the collected job on standard input and removes the job when the command
// succeeded (a failed job stays in the print directory). 0 when nothing was
// left to do or the command succeeded.
int CancelPrinterRedirection(const PrinterRoutes& routes, std::string_view device, std::string_view networkPath);

}  // namespace kr::lib
