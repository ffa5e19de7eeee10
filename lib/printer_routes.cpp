// Printer routes from the installation settings, the port's connection to a
// spool or job file, and the hand-over of a job to its print command.
#include "lib/printer_routes.h"

#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/dos/dos_names.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

// Works out which host file or command stands behind a printer, connects the DOS port to that
// file, and feeds a collected job to its command. Both entry points call routeFor afresh with the
// device and network path, and they meet on the same job file because its path is computed the
// same way each time. The order is RedirectPrinter, then writing and closing the report, then
// CancelPrinterRedirection. Both return small non-zero codes on failure and drop the reason text
// that routeFor gives.
extern char** environ;

namespace kr::lib {
namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// "LPT1:" (and a trailing zero byte) as the port name "LPT1"; empty when the
// text names no printer port.
std::string portOf(std::string_view device) {
    while (!device.empty() && (device.back() == '\0' || device.back() == ' ')) device.remove_suffix(1);
    if (!device.empty() && device.back() == ':') device.remove_suffix(1);
    const std::string port = upper(trimmed(device));
    if (!rt::isDeviceName(port) || port == "NUL" || port == "CON") return {};
    return port;
}

// "\\SERVER\SHARE" split into its two names; false for any other form.
bool splitNetworkPath(std::string_view path, std::string& server, std::string& share) {
    while (!path.empty() && path.back() == '\0') path.remove_suffix(1);
    if (path.substr(0, 2) != "\\\\") return false;
    path.remove_prefix(2);
    const auto slash = path.find('\\');
    // Both names must be there: "\\\SHARE" fails on slash == 0, and "\\SERVER\" fails because
    // nothing follows the slash.
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= path.size()) return false;
    server = upper(path.substr(0, slash));
    share = upper(path.substr(slash + 1));
    // A further backslash makes the path longer than server and share, so it is refused; the two
    // outputs are already filled by then and count only when the result is true.
    return share.find('\\') == std::string::npos;
}

// A name made safe for a host file name: letters, digits, "_" and "-" kept.
std::string fileNamePart(std::string_view s) {
    std::string out;
    // Slashes and dots become "_", so "Q/../X" gives "Q____X" and a name cannot lead out of the
    // print directory.
    for (char c : s) out += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_';
    return out;
}

// Splits at blanks and tabs only; quotes have no meaning, so an argument with a blank inside
// arrives as two words.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
        if (j > i) out.emplace_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string hostPathFrom(const std::string& home, const std::string& value) {
    return !value.empty() && value[0] == '/' ? value : home + "/" + value;
}

bool executable(const std::string& path) {
    struct stat st {};
    // The regular-file test is needed because directories usually carry execute permission too.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Whether the command's program can be started: an absolute path, or a name
// found on PATH.
bool installed(const std::string& program) {
    // A program given with a slash must be absolute; "bin/lp" is refused rather than looked up
    // from the current directory.
    if (program.find('/') != std::string::npos) return program[0] == '/' && executable(program);
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (true) {
        const auto colon = rest.find(':');
        // With no colon left, substr takes the whole rest, so the last directory is tried before
        // the loop ends.
        const std::string dir(rest.substr(0, colon));
        if (!dir.empty() && executable(dir + "/" + program)) return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

std::string jobFile(const PrinterRoutes& routes, const std::string& port) {
    // The process id keeps jobs of two running processes apart, yet stays the same between
    // redirecting and cancelling within one process.
    return routes.printDirectory() + "/" + port + "." + std::to_string(::getpid()) + ".JOB";
}

bool makeDirectoryFor(const std::string& file) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // The error code decides, since create_directories also returns false when the directory
    // already exists.
    return !ec;
}

}  // namespace

// The settings are held by reference and must outlive this object.
PrinterRoutes::PrinterRoutes(const rt::InstallationSettings& settings, std::string station)
    : settings_(settings), station_(std::move(station)) {}

std::string PrinterRoutes::printDirectory() const {
    return settings_.home() + "/print/" + fileNamePart(upper(station_.empty() ? "STATION" : station_));
}

bool PrinterRoutes::routeFor(std::string_view device, std::string_view networkPath, PrintRoute& route,
                             std::string& error) const {
    // Clears what an earlier call left, so an old command cannot stay in a reused route.
    route = PrintRoute{};
    route.port = portOf(device);
    if (route.port.empty()) {
        error = "the printer's device is not a printer port";
        return false;
    }
    std::string server, share;
    // A path field made up of zero bytes alone counts as no network path.
    const bool network = !networkPath.empty() && networkPath.find_first_not_of('\0') != std::string_view::npos;
    if (network && !splitNetworkPath(networkPath, server, share)) {
        error = "the printer's network path is not \\\\SERVER\\SHARE";
        return false;
    }

    for (const rt::IniSection& sec : settings_.raw().sections()) {
        if (sec.kind != "print_route") continue;
        const std::string where = settings_.raw().at(sec.line, "[print_route " + sec.label + "]");
        // Keys are checked before the section is compared with the printer, so a malformed section
        // fails lookups for other printers as well. Sections behind the first match are not
        // reached.
        for (const rt::IniEntry& e : sec.entries) {
            if (e.key != "device" && e.key != "server" && e.key != "share" && e.key != "command" && e.key != "file") {
                error = settings_.raw().at(e.line, "\"" + e.key + "\" is not a key of a print route");
                return false;
            }
        }
        const rt::IniEntry* dev = sec.find("device");
        const rt::IniEntry* srv = sec.find("server");
        const rt::IniEntry* shr = sec.find("share");
        const rt::IniEntry* cmd = sec.find("command");
        const rt::IniEntry* file = sec.find("file");
        // Three tests in turn: a device or network names but not both, server and share only
        // together, and exactly one of command and file. A server without a share passes the first
        // and fails the second.
        if ((dev != nullptr) == (srv != nullptr || shr != nullptr) || (srv != nullptr) != (shr != nullptr) ||
            (cmd != nullptr) == (file != nullptr)) {
            error = where + " needs a device or a server and share, and a command or a file";
            return false;
        }
        // The check above guarantees shr whenever srv is set. A device value that is no printer
        // port gives an empty name here and cannot match, as route.port is not empty.
        const bool matches = network ? srv != nullptr && upper(srv->value) == server && upper(shr->value) == share
                                     : dev != nullptr && portOf(dev->value) == route.port;
        if (!matches) continue;
        if (cmd != nullptr) {
            route.kind = PrintRoute::Kind::Command;
            route.command = words(cmd->value);
            if (route.command.empty()) {
                error = where + " has an empty command";
                return false;
            }
            route.hostFile = jobFile(*this, route.port);
        } else {
            if (file->value.empty()) {
                error = where + " has an empty file";
                return false;
            }
            route.kind = PrintRoute::Kind::SpoolFile;
            route.hostFile = hostPathFrom(settings_.home(), file->value);
        }
        return true;
    }

    // A network printer skips the port's own host file, because the port merely carries it.
    if (!network) {
        const auto it = settings_.printerDevices().find(route.port);
        if (it != settings_.printerDevices().end()) {
            route.kind = PrintRoute::Kind::DeviceFile;
            route.hostFile = it->second;
            return true;
        }
    }
    route.kind = PrintRoute::Kind::SpoolFile;
    route.hostFile = printDirectory() + "/" + (network ? fileNamePart(server) + "_" + fileNamePart(share) : route.port) + ".PRN";
    return true;
}

int RedirectPrinter(const PrinterRoutes& routes, std::string_view device, std::string_view networkPath) {
    PrintRoute route;
    std::string error;
    if (!routes.routeFor(device, networkPath, route, error)) return 1;
    if (route.kind == PrintRoute::Kind::Command) {
        // command[0] exists because routeFor refuses an empty command. Testing now reports a
        // missing program before the report is written.
        if (!installed(route.command[0])) return 2;
        ::unlink(route.hostFile.c_str());  // a job left by an earlier report of this process
    }
    if (!makeDirectoryFor(route.hostFile)) return 3;
    rt::dos().fs.setDevice(route.port, route.hostFile);
    return 0;
}

int CancelPrinterRedirection(const PrinterRoutes& routes, std::string_view device, std::string_view networkPath) {
    PrintRoute route;
    std::string error;
    if (!routes.routeFor(device, networkPath, route, error)) return 1;
    if (route.kind != PrintRoute::Kind::Command) return 0;
    struct stat st {};
    if (::stat(route.hostFile.c_str(), &st) != 0) return 0;  // no job collected

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added: the job becomes standard input,
    // output goes to /dev/null, and only then is standard error made a copy of that output.
    posix_spawn_file_actions_addopen(&actions, 0, route.hostFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    // argv points into the strings of route.command, so that vector must stay unchanged until the
    // spawn; the closing null pointer ends the list.
    for (std::string& w : route.command) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return 2;
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated; another error means the
    // outcome is unknown, and the job file is kept.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 3;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 4;
    ::unlink(route.hostFile.c_str());
    return 0;
}

}  // namespace kr::lib
