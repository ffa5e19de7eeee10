// Driving a tmux server of the test's own: commands from argument vectors
// through env, keys sent to the session's pane, the pane and cursor read back.
#include "tests/support/tmux_terminal.h"

#include "tests/support/program_run.h"

#include <chrono>
#include <sstream>
#include <thread>

namespace kr::testsupport {

TmuxTerminal::TmuxTerminal(std::string tmux, std::string socket, std::string target)
    : tmux_(std::move(tmux)), socket_(std::move(socket)), target_(std::move(target)) {}

TmuxTerminal::~TmuxTerminal() { Run({"kill-server"}); }

std::vector<std::string> TmuxTerminal::Command(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"/usr/bin/env", "LC_ALL=C.UTF-8", tmux_, "-u", "-L", socket_, "-f", "/dev/null"};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

std::string TmuxTerminal::Run(const std::vector<std::string>& args) const { return RunProgram(Command(args)).output; }

void TmuxTerminal::SendKeys(const std::vector<std::string>& keys) const {
    std::vector<std::string> args{"send-keys", "-t", target_};
    args.insert(args.end(), keys.begin(), keys.end());
    Run(args);
}

std::string TmuxTerminal::Screen() const { return Run({"capture-pane", "-p", "-t", target_}); }

std::string TmuxTerminal::ColouredScreen() const { return Run({"capture-pane", "-e", "-N", "-p", "-t", target_}); }

namespace {

// Reads `read` every 20 ms until `done` holds of it or `seconds` have passed.
template <class Read, class Done>
bool Until(Read&& read, Done&& done, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (done(read())) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

bool TmuxTerminal::WaitFor(const std::string& text, std::string& seen, int seconds) const {
    return Until([&] { return seen = Screen(); }, [&](const std::string& s) { return s.find(text) != std::string::npos; },
                 seconds);
}

bool TmuxTerminal::WaitWithout(const std::string& text, std::string& seen, int seconds) const {
    return Until([&] { return seen = Screen(); }, [&](const std::string& s) { return s.find(text) == std::string::npos; },
                 seconds);
}

std::string TmuxTerminal::Cursor() const {
    std::istringstream in(Run({"display-message", "-p", "-t", target_, "#{cursor_x} #{cursor_y} #{cursor_flag}"}));
    int x = 0, y = 0, shown = 0;
    in >> x >> y >> shown;
    return "row " + std::to_string(y + 1) + " column " + std::to_string(x + 1) + (shown ? " shown" : " hidden");
}

std::string TmuxTerminal::CursorAt(const std::string& expected) const {
    std::string c;
    Until([&] { return c = Cursor(); }, [&](const std::string& now) { return now == expected; }, 60);
    return c;
}

}  // namespace kr::testsupport
