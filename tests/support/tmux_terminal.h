// A real terminal for the sessions: a tmux server of its own (socket named by
// the test), started as LC_ALL=C.UTF-8 tmux -u without a configuration file,
// one session whose pane is typed into and read back. The server is killed
// when the terminal is destroyed.
#pragma once

#include <string>
#include <vector>

namespace kr::testsupport {

class TmuxTerminal {
public:
    // `tmux` is the program's path, `socket` the server's name (-L), `target`
    // the session the keys and captures go to.
    TmuxTerminal(std::string tmux, std::string socket, std::string target);
    ~TmuxTerminal();
    TmuxTerminal(const TmuxTerminal&) = delete;
    TmuxTerminal& operator=(const TmuxTerminal&) = delete;

    // The argument vector of a tmux command on this server.
    std::vector<std::string> Command(const std::vector<std::string>& args) const;
    // Runs a tmux command; its standard output.
    std::string Run(const std::vector<std::string>& args) const;

    void SendKeys(const std::vector<std::string>& keys) const;
    // The pane's text, a line per row.
    std::string Screen() const;
    // The pane with its colours as escape sequences, rows not joined.
    std::string ColouredScreen() const;
    // Waits until the pane holds `text` (read every 20 ms, for at most
    // `seconds`: long enough for a loaded machine); `seen` is the pane as
    // last read.
    bool WaitFor(const std::string& text, std::string& seen, int seconds = 60) const;
    // Waits until the pane no longer holds `text`, as WaitFor.
    bool WaitWithout(const std::string& text, std::string& seen, int seconds = 60) const;
    // How the pane's program ended, once it has: "status N" or "signal N", as
    // tmux tells it or, while tmux has not collected the program yet (it may
    // mark the pane dead long before), as the program's process entry tells
    // it; "still running" after `seconds`.
    std::string Ending(int seconds = 60) const;
    // "row R column C shown|hidden", rows and columns from 1.
    std::string Cursor() const;
    // The cursor once it is at `expected`, or as it stands after 60 seconds.
    std::string CursorAt(const std::string& expected) const;

private:
    std::string tmux_, socket_, target_;
};

}  // namespace kr::testsupport
