// Tests of KRSHELL: which parameter runs what (the viewer on a report file of
// the work directory, the shell when allowed, everything else refused), the
// child run without inherited descriptors, the headless recorder, and the
// program's steps ending in the chain to the menu.
#include "menu/shell/shell_request.h"
#include "platform/runtime/screen/cp437.h"

#include "frame/program_test_fixture.h"
#include "menu/shell/shell_program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace kr::menu {
namespace {

namespace fs = std::filesystem;

// Gives each test a small DOS drive C: in a temporary directory, with a work directory WORK01 and
// a neighbour DEMO that the viewer must not reach. Tests change settings and call plan() again,
// which reads them afresh.
class ShellRequest : public ::testing::Test {
protected:
    fs::path root;
    rt::DosFileSystem dos;
    ShellSettings settings;

    void SetUp() override {
        // Process number and test name keep tests that run at the same time out of each other's
        // directories.
        root = fs::temp_directory_path() / ("kr_shell_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process number may have left behind.
        fs::remove_all(root);
        fs::create_directories(root / "SUITE" / "WORK01");
        fs::create_directories(root / "SUITE" / "DEMO");
        std::ofstream(root / "SUITE" / "WORK01" / "SCRN.TMP") << "REPORT\r\n";
        std::ofstream(root / "SUITE" / "DEMO" / "KRTRAN") << "DATA";
        dos.setDrive('C', root.string());
        dos.setCurrentDrive('C');
        settings.workDirectory = "C:\\SUITE\\WORK01";
        settings.viewerCommand = {"less", "-R"};
        settings.userShell = "/bin/bash";
    }
    void TearDown() override { fs::remove_all(root); }

    // Resolves against the fixture's own drive, so the real path rules of DosFileSystem are tested
    // along with the decision.
    ShellPlan plan(std::string_view parameter) {
        return PlanShellRequest(parameter, settings, [this](std::string_view p) { return dos.resolve(p); });
    }
};

// Both spellings must give the same canonical dosFile, which shows that case is folded for the
// path though not for the command word.
TEST_F(ShellRequest, ViewerCommandOnAWorkFileIsRun) {
    for (const char* parameter : {"SXVIEW C:\\SUITE\\WORK01\\SCRN.TMP", "SXVIEW c:\\suite\\work01\\scrn.tmp"}) {
        const ShellPlan p = plan(parameter);
        ASSERT_EQ(p.kind, ShellPlan::Kind::View) << parameter << ": " << p.message;
        EXPECT_EQ(p.dosFile, "C:\\SUITE\\WORK01\\SCRN.TMP");
        ASSERT_EQ(p.argv.size(), 3u);
        EXPECT_EQ(p.argv[0], "less");
        EXPECT_EQ(p.argv[1], "-R");
        // Compares the files themselves, not the text of their paths, so another spelling of the
        // temporary directory does no harm.
        EXPECT_TRUE(fs::equivalent(p.argv[2], root / "SUITE" / "WORK01" / "SCRN.TMP"));
    }
}

// The cases cover the command word, the empty path, a neighbouring directory, a path climbing out
// with "..", trailing shell text, the directory itself and a file that is absent. Messages quote
// at most 40 characters of a command or 30 of a path: the path "C:\SUITE\WORK01\SCRN.TMP" takes
// 24, so just "; rm -" of the text after it remains.
TEST_F(ShellRequest, OtherTextIsRefused) {
    const struct {
        const char* parameter;
        const char* message;
    } cases[] = {
        {"R", "Not a viewer command, not run: R"},
        {"DEL C:\\SUITE\\DEMO\\KRTRAN", "Not a viewer command, not run: DEL C:\\SUITE\\DEMO\\KRTRAN"},
        {"SXVIEW", "Not a viewer command, not run: SXVIEW"},
        {"sxview C:\\SUITE\\WORK01\\SCRN.TMP", "Not a viewer command, not run: sxview C:\\SUITE\\WORK01\\SCRN.TMP"},
        {"SXVIEW ", "Not a report file of the work directory, not shown: "},
        {"SXVIEW C:\\SUITE\\DEMO\\KRTRAN", "Not a report file of the work directory, not shown: C:\\SUITE\\DEMO\\KRTRAN"},
        {"SXVIEW C:\\SUITE\\WORK01\\..\\DEMO\\KRTRAN",
         "Not a report file of the work directory, not shown: C:\\SUITE\\WORK01\\..\\DEMO\\KRTRAN"},
        {"SXVIEW C:\\SUITE\\WORK01\\SCRN.TMP; rm -rf ~",
         "Not a report file of the work directory, not shown: C:\\SUITE\\WORK01\\SCRN.TMP; rm -"},
        {"SXVIEW C:\\SUITE\\WORK01", "Not a report file of the work directory, not shown: C:\\SUITE\\WORK01"},
        {"SXVIEW C:\\SUITE\\WORK01\\REP1.OUT", "The report file C:\\SUITE\\WORK01\\REP1.OUT does not exist."},
    };
    for (const auto& c : cases) {
        const ShellPlan p = plan(c.parameter);
        EXPECT_EQ(p.kind, ShellPlan::Kind::Refuse) << c.parameter;
        EXPECT_EQ(p.message, c.message) << c.parameter;
        // A refusal must leave nothing to run, whatever the message says.
        EXPECT_TRUE(p.argv.empty()) << c.parameter;
    }
    // The file is a good one here, so the missing viewer is the sole reason left to refuse.
    settings.viewerCommand.clear();
    EXPECT_EQ(plan("SXVIEW C:\\SUITE\\WORK01\\SCRN.TMP").message, "No viewer is set up for this installation.");
}

// Walks through the order of precedence: $SHELL alone, then the installation's shell before it,
// then the switch that overrules both, and last neither shell set.
TEST_F(ShellRequest, EmptyParameterOpensTheShellWhenAllowed) {
    ShellPlan p = plan("");
    ASSERT_EQ(p.kind, ShellPlan::Kind::Shell);
    EXPECT_EQ(p.argv, (std::vector<std::string>{"/bin/bash"}));
    settings.shellProgram = "/usr/bin/zsh";
    EXPECT_EQ(plan("").argv, (std::vector<std::string>{"/usr/bin/zsh"})) << "the installation's shell first";
    settings.shellAllowed = false;
    p = plan("");
    EXPECT_EQ(p.kind, ShellPlan::Kind::Refuse);
    EXPECT_EQ(p.message, "The command shell is switched off for this installation.");
    settings.shellAllowed = true;
    settings.shellProgram.clear();
    settings.userShell.clear();
    EXPECT_EQ(plan("").message, "No command shell is set up: $SHELL is empty.");
}

// Uses small system programs whose exit status answers the question, so the child's view of its
// arguments and descriptors is tested from inside the child.
TEST(RunChildProgram, StatusNoShellAndNoInheritedDescriptors) {
    std::string error;
    EXPECT_EQ(RunChildProgram({"true"}, error), 0);
    EXPECT_EQ(RunChildProgram({"false"}, error), 1);
    // An argument with shell characters is one argument, not a command line.
    EXPECT_EQ(RunChildProgram({"test", "a;b", "=", "a;b"}, error), 0);
    // The exec fails in the child, and its errno comes back through the pipe as -1 with a message
    // instead of a plain status 127.
    EXPECT_EQ(RunChildProgram({"kr-no-such-program-here"}, error), -1);
    EXPECT_EQ(error, "kr-no-such-program-here: No such file or directory");

    // Opened without O_CLOEXEC, so exec alone would hand it down; its absence in the child proves
    // that RunChildProgram closed it.
    const int fd = ::open("/dev/null", O_RDONLY);  // inheritable on purpose
    ASSERT_GE(fd, 3);
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    // Shows that the path does exist in this process, without which the next check would prove
    // nothing.
    EXPECT_EQ(::access(path.c_str(), F_OK), 0);
    EXPECT_EQ(RunChildProgram({"test", "-e", path}, error), 1) << "the child does not get descriptor " << fd;
    EXPECT_EQ(RunChildProgram({"test", "-e", "/proc/self/fd/2"}, error), 0) << "standard error is handed down";
    ::close(fd);
}

TEST_F(ShellRequest, RecorderAppendsTheFileToTheLog) {
    const std::string log = (root / "screen.log").string();
    std::ofstream(log) << "earlier\n";
    // Byte C4 is a line-drawing character in code page 437 and comes out as U+2500. The carriage
    // return and the form feed are dropped, and "PAGE 2", which has no newline, gets one.
    std::ofstream(root / "SUITE" / "WORK01" / "SCRN.TMP", std::ios::binary) << "LINE \xC4\r\n\fPAGE 2";
    std::string error;
    ASSERT_TRUE(RecordViewedFile(log, "C:\\SUITE\\WORK01\\SCRN.TMP", (root / "SUITE" / "WORK01" / "SCRN.TMP").string(),
                                 error))
        << error;
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "earlier\n--- SXVIEW C:\\SUITE\\WORK01\\SCRN.TMP ---\nLINE \u2500\nPAGE 2\n");
    // Control characters show as their code-page characters; an end-of-file
    // mark inside a line stays out, and empty lines stay.
    std::ofstream(root / "SUITE" / "WORK01" / "SCRN.TMP", std::ios::binary) << "A\x01" "B\x7F\x1A" "C\r\n\r\n";
    std::ofstream(log, std::ios::trunc) << "";
    ASSERT_TRUE(RecordViewedFile(log, "C:\\S", (root / "SUITE" / "WORK01" / "SCRN.TMP").string(), error));
    std::ifstream again(log);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()),
              "--- SXVIEW C:\\S ---\nA" + rt::cp437::toUtf8("\x01") + "B" + rt::cp437::toUtf8("\x7F") + "C\n\n");
    // An unreadable file is reported by its DOS path, the one the user knows, and not by its host
    // path.
    EXPECT_FALSE(RecordViewedFile(log, "C:\\X", (root / "missing").string(), error));
    EXPECT_EQ(error, "cannot read C:\\X");
}

class ShellProgramTest : public frame::testing::ProgramTest {};

TEST_F(ShellProgramTest, RefusedTextIsShownAndTheMenuChained) {
    // The scripted Enter answers the message, which otherwise waits for Enter or Esc before the
    // chain can follow.
    startScreen("<Enter>");
    auto p = makeProgram();
    p->block().ProgramParameter() = "R";
    // RunShellProgram does not return; under test the chain hook throws Chained, which carries the
    // name of the next program.
    try {
        RunShellProgram(*p);
        FAIL() << "no chain";
    } catch (const frame::testing::Chained& c) {
        EXPECT_EQ(c.program, "KRMENU");
    }
    EXPECT_NE(screenLog().find("Not a viewer command, not run: R"), std::string::npos) << screenLog();
    EXPECT_EQ(rt::RowText(25), std::string(80, ' ')) << "row 25 cleared before the chain";
}

// Runs the whole path with a real child: $SHELL points to a script that creates a file, and the
// file shows that it ran.
TEST_F(ShellProgramTest, EmptyParameterRunsTheShellOrRefusesIt) {
    // The user's shell here is a program that leaves a mark.
    const fs::path mark = dir / "shell-ran";
    const fs::path shell = dir / "shell";
    {
        // The inner block closes the stream before the script is run; Linux refuses to execute a
        // file still open for writing.
        std::ofstream s(shell);
        s << "#!/bin/sh\ntouch '" << mark.string() << "'\n";
    }
    fs::permissions(shell, fs::perms::owner_all);
    const char* old = std::getenv("SHELL");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string kept = old == nullptr ? "" : old;
    ::setenv("SHELL", shell.c_str(), 1);
    startScreen("");
    auto p = makeProgram();
    EXPECT_THROW(RunShellProgram(*p), frame::testing::Chained);
    EXPECT_TRUE(fs::exists(mark)) << "the shell ran";
    // Puts the variable back as it was, unset if it was unset, since later tests share this
    // process's environment.
    if (old != nullptr) ::setenv("SHELL", kept.c_str(), 1);
    else ::unsetenv("SHELL");
}

}  // namespace
}  // namespace kr::menu
