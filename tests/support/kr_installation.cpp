// The end-to-end sessions' installation: kr-setup, kr-db and kr run from
// argument vectors, the screen log split into its screens.
#include "tests/support/kr_installation.h"

#include "platform/recman/record_manager.h"
#include "platform/tools/kr-db/dump_format.h"
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kr::testsupport {
namespace {

// Runs a program from its argument vector, standard input from the file
// `input`; standard output and error collected.
ProgramRun RunWithInput(const std::vector<std::string>& argv, const std::string& input) {
    // Status stays -1 when no pipe can be made; otherwise it is the child's exit status, 126 when
    // the child cannot open `input`, or 127 when execv fails.
    ProgramRun run;
    int out[2];
    if (::pipe(out) != 0) return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open(input.c_str(), O_RDONLY);
        if (in < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        // execv wants a null-terminated array of pointers. They point into argv's own strings,
        // which stay alive until the program image is replaced.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buf[4096];
    // Reading ends once no process holds the pipe's write end, which is why the parent closed its
    // own copy first. Draining before waitpid matters: a child with more output than the pipe can
    // hold would block in write and never exit.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) run.output.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit with 3 gives 3; a kill by signal 9 gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string krdb() { return std::string(KR_BIN_DIR) + "/kr-db"; }
std::string krsetup() { return std::string(KR_BIN_DIR) + "/kr-setup"; }

}  // namespace

// The width counts bytes, so a multi-byte character takes more than one place.
std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Each record ends in a newline, the last one included; an empty list gives an empty text.
std::string DumpOf(const std::vector<std::string>& records) {
    std::string text;
    for (const std::string& r : records) text += tools::escapeRecord(r) + "\n";
    return text;
}

// A failed kr-setup does not throw: it is recorded through Fail, so callers look at error() before
// relying on the installation.
KrInstallation::KrInstallation(const std::string& folder, const std::string& name, Company company)
    : home_((fs::temp_directory_path() / ("kr_e2e_" + folder + "_" + std::to_string(::getpid()) + "_" + name)).string()) {
    // The pid in the path can come round again, so a tree left by an earlier process is cleared
    // before kr-setup runs.
    fs::remove_all(home_);
    std::vector<std::string> argv = {krsetup(), "--home", home_, "--company", "DEMO", "--name", "DEMO COMPANY"};
    if (company == Company::Demo) argv.push_back("--demo");
    const ProgramRun setup = RunProgram(argv, Collect::OutputAndErrors);
    if (setup.status != 0) Fail("kr-setup: " + setup.output);
}

// The record manager of this process closes its files before the directory under them is deleted.
KrInstallation::~KrInstallation() {
    recman::closeAll();
    fs::remove_all(home_);
}

// Only the first message is kept, because later steps often fail merely as a consequence of it.
void KrInstallation::Fail(const std::string& what) {
    if (error_.empty()) error_ = what;
}

void KrInstallation::Load(const std::string& file, const std::vector<std::string>& records) {
    const std::string input = home_ + "/" + file + ".load";
    // The unnamed stream is destroyed at the end of this statement, so the records are flushed and
    // closed before kr-db opens the file. Binary mode keeps the bytes as DumpOf made them.
    std::ofstream(input, std::ios::binary) << DumpOf(records);
    const ProgramRun run = RunWithInput({krdb(), "load", company(), file}, input);
    if (run.status != 0) Fail("kr-db load " + file + ": " + run.output);
}

// The result speaks for this load alone, while error() may still hold an earlier failure.
bool KrInstallation::LoadFrom(const std::string& file, const std::string& dumpPath) {
    const ProgramRun run = RunWithInput({krdb(), "load", company(), file}, dumpPath);
    if (run.status != 0) Fail("kr-db load " + file + " from " + dumpPath + ": " + run.output);
    return run.status == 0;
}

void KrInstallation::Create(const std::string& file, const std::string& templatePath) {
    const ProgramRun run =
        RunProgram({krdb(), "create", company(), file, "--template", templatePath}, Collect::OutputAndErrors);
    if (run.status != 0) Fail("kr-db create " + file + ": " + run.output);
}

// Error text is collected along with the dump, so a failing kr-db shows up in the returned text;
// error() is left as it was.
std::string KrInstallation::DumpText(const std::string& file) const {
    return RunProgram({krdb(), "dump", company(), file}, Collect::OutputAndErrors).output;
}

void KrInstallation::AddStation(const std::string& station) {
    const ProgramRun setup = RunProgram({krsetup(), "--home", home_, "--station", station}, Collect::OutputAndErrors);
    if (setup.status != 0) Fail("kr-setup --station: " + setup.output);
}

// Returns right after the fork, so sessions on different stations can run side by side. The key
// script and the log are named after the station, so a station can have one session at a time, and
// Finish needs the same station name to find the log.
int KrInstallation::Start(const std::string& station, const std::string& keys,
                          const std::vector<std::string>& environment) {
    const std::string keysPath = home_ + "/" + station + ".keys";
    const std::string logPath = home_ + "/" + station + ".log";
    std::ofstream(keysPath) << keys << "\n";
    // Without this, Finish could read the screens of an earlier session on the same station.
    fs::remove(logPath);
    const std::string kr = std::string(KR_BIN_DIR) + "/kr";
    const std::vector<std::string> argv = {kr,       "--home", home_,       "--station", station,  "--date",
                                           date_,      "--time", "10:11:12", "--headless", "--keys", keysPath,
                                           "--screen-log", logPath};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("KR_PAUSE_US", "0", 1);
        // These come after KR_PAUSE_US and overwrite, so an entry can replace that default. The
        // split is at the first '=': "A=B=C" sets A to "B=C". An entry without '=' is skipped.
        for (const std::string& entry : environment) {
            const std::size_t eq = entry.find('=');
            if (eq != std::string::npos) ::setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

int KrInstallation::Finish(int process, const std::string& station, std::string& log) {
    int status = 0;
    ::waitpid(process, &status, 0);
    // Read only after waitpid, when the session can write no more to the log.
    log = ReadFile(home_ + "/" + station + ".log");
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> Screens(const std::string& log) {
    std::vector<std::string> out;
    // The first header is either at the very start of the log or after a newline; text ahead of it
    // is dropped, and a log without headers gives no screens.
    for (std::size_t at = log.rfind("--- ", 0) == 0 ? 0 : log.find("\n--- "); at != std::string::npos;) {
        if (log[at] == '\n') ++at;
        const std::size_t end = log.find("\n--- ", at);
        // The newline before the next header stays with this screen. In "--- a\nx\n--- b\n", `end`
        // is 7, so the first screen is the 8 bytes "--- a\nx\n" and the second starts at 8.
        out.push_back(log.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
        at = end;
    }
    return out;
}

// The search includes the screen `from` itself; pass the last hit plus one to move on to a later
// screen.
std::size_t IndexOfScreenWith(const std::vector<std::string>& screens, const std::string& text, std::size_t from) {
    for (std::size_t i = from; i < screens.size(); ++i)
        if (screens[i].find(text) != std::string::npos) return i;
    return std::string::npos;
}

std::string ScreenWith(const std::vector<std::string>& screens, const std::string& text, std::size_t from) {
    const std::size_t i = IndexOfScreenWith(screens, text, from);
    return i == std::string::npos ? std::string() : screens[i];
}

std::string RowOf(const std::string& screen, int row) {
    std::istringstream in(screen);
    std::string line;
    for (int i = 0; i <= row && std::getline(in, line); ++i) {
    }
    return line;
}

}  // namespace kr::testsupport
