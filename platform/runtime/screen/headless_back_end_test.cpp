// The headless back end: the screen log at every key wait, the position kept
// for a program started again, and signals between two stations' scripts.
#include "platform/runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace kr::rt {
namespace {

namespace fs = std::filesystem;

// Runs the screen services against the headless back end, set up through environment variables as
// for a real program. Each test gets its own directory for script, log, state and signals, so its
// expectations can be checked in the files left there. Starting a second program within a test
// stands for a new process taking over the kept state. Tests of runs that end the process do so in
// a child.
class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests running at the same time out of each other's
        // directories.
        dir_ = fs::temp_directory_path() /
               ("kr_screen_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Shut down while the directory still exists, since a back end may have files in it.
        screen::shutdown();
        // The environment belongs to the whole process, so a variable left set would reach the
        // next test.
        for (const char* v : {"KR_KEYS", "KR_SCREEN_LOG", "KR_KEYS_STATE", "KR_SIGNAL_DIR", "KR_WAIT_TIMEOUT"}) {
            ::unsetenv(v);
        }
        fs::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Starts the screen as a program does, from the environment.
    void startProgram(const std::string& name, const std::string& script) {
        write("keys", script);
        ::setenv("KR_KEYS", path("keys").c_str(), 1);
        ::setenv("KR_SCREEN_LOG", path("log").c_str(), 1);
        // Ends a screen still running, so that start reads the environment and the script just
        // written.
        screen::shutdown();
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(screen::start(name, &error)) << error;
        ASSERT_EQ(screen::backEnd(), screen::BackEnd::Headless);
    }

    fs::path dir_;
};

// The expected log text of one wait: rows not given are empty, so there are 25 lines after the
// heading however few are passed.
std::string logEntry(const std::string& program, int n, const std::vector<std::string>& rows) {
    std::string text = "--- " + program + " wait " + std::to_string(n) + " ---\n";
    for (int r = 0; r < 25; ++r) text += (static_cast<std::size_t>(r) < rows.size() ? rows[static_cast<std::size_t>(r)] : "") + "\n";
    return text;
}

TEST_F(HeadlessRun, TheLogHoldsTheScreenAtEveryKeyWait) {
    startProgram("KRTEST", "<Enter> <Esc>");
    // The bytes are CP437 and the log is UTF-8. The three blanks at the end are trimmed from the
    // logged row.
    PrintAt(1, 1, "\xC9\xCD\xBB first   ");
    ReadKey();
    PrintAt(2, 3, "\x10 second");
    ReadKey();
    EXPECT_EQ(read("log"), logEntry("KRTEST", 1, {"╔═╗ first"}) + logEntry("KRTEST", 2, {"╔═╗ first", "  ► second"}));
}

TEST_F(HeadlessRun, AProgramStartedAgainGoesOnWithTheKeptPosition) {
    ::setenv("KR_KEYS_STATE", path("state").c_str(), 1);
    startProgram("ONE", "<F1> <F2> <F3>");
    // A function key arrives as a single byte, F1 as 128, F2 as 129.
    EXPECT_EQ(ReadKey(), std::string(1, static_cast<char>(128)));
    screen::shutdown();
    std::string error;
    ASSERT_TRUE(screen::start("TWO", &error)) << error;
    // TWO starts from step 1 and a wait count of 1, hence <F2> and the heading "wait 2".
    EXPECT_EQ(ReadKey(), std::string(1, static_cast<char>(129)));
    EXPECT_NE(read("log").find("--- TWO wait 2 ---"), std::string::npos);
}

TEST_F(HeadlessRun, APollKeyPassedOverIsKeptForAProgramStartedAgain) {
    ::setenv("KR_KEYS_STATE", path("state").c_str(), 1);
    startProgram("ONE", "<F1> <Poll Esc> <F2> <F3>");
    EXPECT_EQ(ReadKey(), std::string(1, static_cast<char>(128)));
    // This wait passes <Poll Esc>, step 1, on its way to <F2>, step 2.
    EXPECT_EQ(ReadKey(), std::string(1, static_cast<char>(129)));
    screen::shutdown();
    // Position 3, 2 waits, and step 1 still to be handed out.
    EXPECT_EQ(read("state"), "3 2 1\n");
    std::string error;
    ASSERT_TRUE(screen::start("TWO", &error)) << error;
    EXPECT_EQ(CheckKey(), "\x1b");
    // Taking the poll key removes its index but moves neither the position nor the wait counter.
    EXPECT_EQ(read("state"), "3 2\n");
    EXPECT_EQ(ReadKey(), std::string(1, static_cast<char>(130)));
}

// Calls start directly, because startProgram asserts that the start succeeds.
TEST_F(HeadlessRun, AnUnreadableOrWrongScriptIsRefusedAtStart) {
    ::setenv("KR_KEYS", path("missing").c_str(), 1);
    std::string error;
    EXPECT_FALSE(screen::start("KRTEST", &error));
    EXPECT_EQ(error, "cannot read the key script " + path("missing"));
    write("bad", "<Enter>\n<F12>\n");
    ::setenv("KR_KEYS", path("bad").c_str(), 1);
    EXPECT_FALSE(screen::start("KRTEST", &error));
    EXPECT_EQ(error, "key script " + path("bad") + ": line 2: unknown key <F12>");
}

TEST_F(HeadlessRun, StationsWaitForEachOthersSignals) {
    ::setenv("KR_SIGNAL_DIR", dir_.c_str(), 1);
    startProgram("KRTEST", "<WaitFor other-done> <Enter> <Signal mine-done> <Esc>");
    // Plays the other station: its signal comes while ReadKey below is already waiting for it.
    std::thread other([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ofstream(path("other-done.signal"));
    });
    EXPECT_EQ(ReadKey(), "\r");
    other.join();
    // The first wait returned at <Enter>, before reaching the <Signal> step behind it.
    EXPECT_FALSE(fs::exists(path("mine-done.signal")));  // given at the next key wait
    EXPECT_EQ(ReadKey(), "\x1b");
    EXPECT_TRUE(fs::exists(path("mine-done.signal")));
}

TEST_F(HeadlessRun, AWaitForASignalThatNeverComesEndsWithAClearError) {
    // The statement runs in a child process, so its exit and its environment change stay there.
    // The pattern is matched against stderr, where stopRun writes its message.
    EXPECT_EXIT(
        {
            ::setenv("KR_WAIT_TIMEOUT", "1", 1);
            startProgram("KRTEST", "<Enter>\n<WaitFor never> <Enter>");
            ReadKey();
            ReadKey();
        },
        ::testing::ExitedWithCode(ScriptEndedExitCode),
        "KRTEST: key script .*keys line 2: <WaitFor never> waited 1 seconds and the signal did not come");
}

TEST_F(HeadlessRun, TheEndOfTheScriptIsLoggedAndStopsTheRun) {
    EXPECT_EXIT(
        {
            startProgram("KRTEST", "# nothing but a comment\n");
            PrintAt(5, 5, "waiting");
            GetRawKey();
        },
        ::testing::ExitedWithCode(ScriptEndedExitCode), "KRTEST: the key script .*keys ended while the program waits for a key \\(wait 1\\)");
    // The child wrote to the same directory, so its log can be read here.
    const std::string log = read("log");
    // Rows 1 to 4 are empty, and column 5 puts four blanks before the text.
    EXPECT_NE(log.find("--- KRTEST wait 1 ---\n\n\n\n\n    waiting\n"), std::string::npos) << log;
    EXPECT_NE(log.find("--- KRTEST: the key script " + path("keys") + " ended while the program waits for a key (wait 1)\n"),
              std::string::npos)
        << log;
}

}  // namespace
}  // namespace kr::rt
