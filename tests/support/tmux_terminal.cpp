// Driving a tmux server of the test's own: commands from argument vectors
// through env, keys sent to the session's pane, the pane and cursor read back.
#include "tests/support/tmux_terminal.h"

#include "tests/support/program_run.h"

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace kr::testsupport {

TmuxTerminal::TmuxTerminal(std::string tmux, std::string socket, std::string target)
    : tmux_(std::move(tmux)), socket_(std::move(socket)), target_(std::move(target)) {}

// Ends the server on this object's socket together with every session in it.
TmuxTerminal::~TmuxTerminal() { Run({"kill-server"}); }

// The separate socket name (-L) and the empty configuration (-f /dev/null) keep the user's own
// tmux server and settings out of the test; the UTF-8 locale and -u keep line-drawing glyphs
// intact.
std::vector<std::string> TmuxTerminal::Command(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"/usr/bin/env", "LC_ALL=C.UTF-8", tmux_, "-u", "-L", socket_, "-f", "/dev/null"};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// Only standard output comes back; tmux's exit status and error messages are not passed on.
std::string TmuxTerminal::Run(const std::vector<std::string>& args) const { return RunProgram(Command(args)).output; }

// Each element is an argument of its own, so tmux takes "Enter" as the key and types out text that
// is no key name.
void TmuxTerminal::SendKeys(const std::vector<std::string>& keys) const {
    std::vector<std::string> args{"send-keys", "-t", target_};
    args.insert(args.end(), keys.begin(), keys.end());
    Run(args);
}

std::string TmuxTerminal::Screen() const { return Run({"capture-pane", "-p", "-t", target_}); }

// -e keeps the colour sequences and -N the trailing blanks, the form CellsOf reads.
std::string TmuxTerminal::ColouredScreen() const { return Run({"capture-pane", "-e", "-N", "-p", "-t", target_}); }

namespace {

// Reads `read` every 20 ms until `done` holds of it or `seconds` have passed.
template <class Read, class Done>
bool Until(Read&& read, Done&& done, int seconds) {
    // The deadline is looked at only after a failed read, so even 0 seconds gives one read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (done(read())) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

bool TmuxTerminal::WaitFor(const std::string& text, std::string& seen, int seconds) const {
    // `seen` is assigned on each read, so after a timeout it holds the last screen for the failure
    // message.
    return Until([&] { return seen = Screen(); }, [&](const std::string& s) { return s.find(text) != std::string::npos; },
                 seconds);
}

bool TmuxTerminal::WaitWithout(const std::string& text, std::string& seen, int seconds) const {
    return Until([&] { return seen = Screen(); }, [&](const std::string& s) { return s.find(text) == std::string::npos; },
                 seconds);
}

std::string TmuxTerminal::Ending(int seconds) const {
    std::string ending = "still running";
    Until(
        [&] {
            std::istringstream in(Run({"display-message", "-p", "-t", target_,
                                       "#{pane_dead}|#{pane_dead_status}|#{pane_dead_signal}|#{pane_pid}"}));
            std::string dead, status, signal, pid;
            std::getline(in, dead, '|');
            std::getline(in, status, '|');
            std::getline(in, signal, '|');
            std::getline(in, pid);
            // An empty text means "not known yet" and keeps Until polling.
            if (dead != "1") return std::string();
            if (!status.empty()) return "status " + status;
            if (!signal.empty()) return "signal " + signal;
            // tmux may report a dead pane with neither status nor signal; the kernel's entry for
            // the process then supplies them.
            std::ifstream stat("/proc/" + pid + "/stat");
            std::vector<std::string> fields;
            for (std::string field; stat >> field;) fields.push_back(field);
            // State Z is a process that has ended but is not yet reaped, whose last stat field,
            // the 52nd, holds the exit code in waitpid's form: 768 gives "status 3", 9 gives
            // "signal 9".
            if (fields.size() < 52 || fields[2] != "Z") return std::string();  // the command has no blanks
            const int code = std::stoi(fields[51]);
            return WIFSIGNALED(code) ? "signal " + std::to_string(WTERMSIG(code))
                                     : "status " + std::to_string(WEXITSTATUS(code));
        },
        [&](const std::string& now) {
            if (now.empty()) return false;
            ending = now;
            return true;
        },
        seconds);
    return ending;
}

std::string TmuxTerminal::Cursor() const {
    std::istringstream in(Run({"display-message", "-p", "-t", target_, "#{cursor_x} #{cursor_y} #{cursor_flag}"}));
    int x = 0, y = 0, shown = 0;
    in >> x >> y >> shown;
    // tmux counts from 0: "0 4 1" becomes "row 5 column 1 shown".
    return "row " + std::to_string(y + 1) + " column " + std::to_string(x + 1) + (shown ? " shown" : " hidden");
}

// Gives the last position read even when 60 seconds pass without a match, so the caller's
// comparison shows where the cursor really was.
std::string TmuxTerminal::CursorAt(const std::string& expected) const {
    std::string c;
    Until([&] { return c = Cursor(); }, [&](const std::string& now) { return now == expected; }, 60);
    return c;
}

}  // namespace kr::testsupport
