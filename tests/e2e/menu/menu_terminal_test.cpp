// The menu on a real terminal: kr on an installation made by kr-setup, run
// under tmux (its own server, killed afterwards): the menu is shown with its
// boxes, the arrow keys move the bar, Esc leaves the module.
#include "tests/e2e/menu/menu_installation.h"
#include "tests/support/tmux_terminal.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using kr::menutest::MenuInstallation;
using kr::menutest::RunProgram;

namespace {

class MenuTerminal : public ::testing::Test {
protected:
    // A skip returns from here with terminal_ still empty, yet gtest goes on to TearDown, so the
    // cleanup there has to work without a terminal or a watcher. The process id keeps runs going
    // on side by side from sharing a name.
    void SetUp() override {
        if (std::string(KR_TMUX).empty()) GTEST_SKIP() << "tmux is not installed";
        terminal_.emplace(KR_TMUX, "krmenu" + std::to_string(::getpid()), "menu");
    }
    void TearDown() override {
        stopWatcher();
        terminal_.reset();
    }
    // Rows count from 1: for n = 3 the loop reads three lines and leaves the third in `line`.
    std::string row(int n) const {
        std::istringstream in(terminal_->Screen());
        std::string line;
        for (int i = 1; i <= n && std::getline(in, line); ++i) {
        }
        return line;
    }
    std::string barRow() const {
        std::istringstream in(terminal_->Screen());
        for (std::string line; std::getline(in, line);)
            if (line.find("\u25BA") != std::string::npos) return line;
        return "";
    }
    // A control-mode client: every byte the pane's program writes comes out
    // of it, so a message shown for a moment before the session ends is seen.
    void attachWatcher() {
        int in[2], out[2];
        ASSERT_EQ(::pipe(in), 0);
        ASSERT_EQ(::pipe(out), 0);
        const std::vector<std::string> argv = terminal_->Command({"-C", "attach-session", "-t", "menu"});
        watcher_ = ::fork();
        if (watcher_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        // Nothing is written to this end, but it stays open until stopWatcher: a control-mode
        // client leaves when its input ends.
        watcherIn_ = in[1];
        watcherOut_ = out[0];
    }
    // Reads the watcher's output until it holds `text`, it ends, or nothing
    // more came for ten seconds.
    bool watchFor(const std::string& text) {
        char buf[4096];
        pollfd p{watcherOut_, POLLIN, 0};
        while (watched_.find(text) == std::string::npos && ::poll(&p, 1, 10000) > 0) {
            const ssize_t n = ::read(watcherOut_, buf, sizeof buf);
            if (n <= 0) break;
            watched_.append(buf, static_cast<std::size_t>(n));
        }
        return watched_.find(text) != std::string::npos;
    }
    void stopWatcher() {
        // Without a watcher there is nothing to stop, and kill with pid 0 would signal the test's
        // own process group.
        if (watcher_ <= 0) return;
        ::close(watcherIn_);
        ::kill(watcher_, SIGTERM);
        ::waitpid(watcher_, nullptr, 0);
        ::close(watcherOut_);
        watcher_ = 0;
    }
    std::optional<kr::testsupport::TmuxTerminal> terminal_;
    pid_t watcher_ = 0;
    int watcherIn_ = -1, watcherOut_ = -1;
    std::string watched_;
};

TEST_F(MenuTerminal, RunShowsTheMenuArrowsMoveEscLeaves) {
    MenuInstallation inst("terminal");
    ASSERT_EQ(inst.error(), "");
    const std::string kr = std::string(KR_BIN_DIR) + "/kr";
    // The options surround new-session on purpose: remain-on-exit is set first, so that the pane
    // outlives kr and its exit status can still be read; the manual window size keeps 80x25 when
    // the watcher attaches.
    const kr::menutest::Run started =
        RunProgram(terminal_->Command({"start-server", ";", "set-option", "-g", "remain-on-exit", "on", ";", "new-session", "-d", "-s",
                         "menu", "-x", "80", "-y", "25", "-e", "LC_ALL=C.UTF-8", kr, "--home", inst.home(), "--station",
                         "S1", ";", "set-option", "-g", "window-size", "manual"}));
    ASSERT_EQ(started.status, 0) << started.output;
    std::string seen;
    // new-session -d returns before kr has drawn anything, so the screen is awaited before it is
    // checked.
    ASSERT_TRUE(terminal_->WaitFor("PROCESSING COMPANY: DEMO - DEMO COMPANY", seen)) << seen;
    EXPECT_NE(seen.find("BANK BOOK MAIN MENU"), std::string::npos) << seen;
    EXPECT_NE(seen.find("\u2554\u2550\u2550\u2550"), std::string::npos) << "double-line box corners: " << seen;
    EXPECT_NE(barRow().find("FILE MAINTENANCE"), std::string::npos) << seen;

    terminal_->SendKeys({"Down"});
    // The marker is part of the awaited text, because the item's name alone is on the screen
    // wherever the bar stands.
    ASSERT_TRUE(terminal_->WaitFor("\u25BA      TRANSACTION ENTRY", seen)) << seen;
    // The first Up takes the bar from the second item back to the first, the second one wraps it
    // to the last.
    terminal_->SendKeys({"Up"});
    terminal_->SendKeys({"Up"});
    ASSERT_TRUE(terminal_->WaitFor("\u25BA         PERIOD END", seen)) << "Up from the first item goes to the last: " << seen;

    attachWatcher();
    // tmux reports this once the client is attached; an Escape sent earlier could end the session
    // before the watcher sees the message.
    ASSERT_TRUE(watchFor("%session-changed")) << "the watcher is attached before the key: " << watched_;
    terminal_->SendKeys({"Escape"});
    EXPECT_TRUE(watchFor("RETURNING TO MASTER MENU")) << watched_;
    EXPECT_EQ(terminal_->Ending(), "status 0") << "the session ended";
}

}  // namespace
