// kr end to end on an installation made by kr-setup, with test programs in
// place of the module's menu and programs: the run requests of each kind, the
// return program, the not-available notice in the screen log, a killed
// program and a non-zero exit, the station lock, the fixed clock and the
// settings that reach the area.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "tests/session/session_support.h"

namespace kr::sessiontest {
namespace {

namespace fs = std::filesystem;

// What one start of a test program logged.
struct Start {
  std::string program;
  std::string line;
  // Takes the text after " name=" up to the next blank, so a logged value must hold no blank
  // itself. The blank in front of the name keeps "date" from matching inside "kdate=". For "
  // mode=0 request=0" and "mode", from lies 4 + 2 characters after the blank and the result is
  // "0".
  std::string field(const std::string& name) const {
    const auto at = line.find(" " + name + "=");
    if (at == std::string::npos) return "(none)";
    const auto from = at + name.size() + 2;
    // For the last field of the line find gives npos; the count is then huge and substr stops at
    // the end of the line.
    return line.substr(from, line.find(' ', from) - from);
  }
};

// Gives each test its own scratch directory with an installation in it. The files of a session are
// named after it (s.plan, s.log, s.keys, s.screen), so sessions with different names can run side
// by side in one test.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const Finished made = run({krSetup(), "--home", home()}, {}, scratch_.path());
    // A fatal failure here keeps the test body from running, so no test works on a half-made
    // installation.
    ASSERT_EQ(made.status, 0) << made.err;
  }

  std::string home() const { return scratch_.path() + "/home"; }
  std::string path(const std::string& name) const { return scratch_.path() + "/" + name; }

  // The environment of a session with its own plan and log.
  std::map<std::string, std::string> environment(const std::string& session) const {
    return {{"KR_PROGRAM_DIR", SESSION_PROGRAM_DIR},
            {"KR_TEST_PLAN", path(session + ".plan")},
            {"KR_TEST_LOG", path(session + ".log")}};
  }

  // Starts kr without waiting for it. With keys null it runs without the headless options; an
  // empty but non-null script still makes it headless. Plan, position and log are made anew, so a
  // test can use one session name several times.
  Started startKr(const std::string& session, const std::vector<std::string>& plan,
                  const std::vector<std::string>& arguments, const std::string* keys = nullptr) {
    std::string text;
    for (const std::string& step : plan) text += step + "\n";
    writeFile(path(session + ".plan"), text);
    // The test program goes on from the step stored here. A position left by an earlier run would
    // make the new plan start in its middle; without the file the count begins at 0.
    fs::remove(path(session + ".plan.pos"));
    // The test programs append to the log, so an old one would mix its starts with the new ones,
    // and the checks that nothing was started would fail.
    fs::remove(path(session + ".log"));
    std::vector<std::string> argv{kr(), "--home", home()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    if (keys != nullptr) {
      writeFile(path(session + ".keys"), *keys);
      argv.insert(argv.end(), {"--headless", "--keys", path(session + ".keys"), "--screen-log",
                               path(session + ".screen")});
    }
    return start(argv, environment(session), scratch_.path());
  }

  Finished runKr(const std::vector<std::string>& plan, const std::vector<std::string>& arguments = {},
                 const std::string* keys = nullptr, const std::string& session = "s") {
    return finish(startKr(session, plan, arguments, keys));
  }

  // Reads the log back in the order of the starts. The program's name is the text before the first
  // blank; the whole line is kept for field().
  std::vector<Start> starts(const std::string& session = "s") const {
    std::vector<Start> out;
    for (const std::string& line : lines(readFile(path(session + ".log"))))
      out.push_back(Start{line.substr(0, line.find(' ')), line});
    return out;
  }

  std::string screenLog(const std::string& session = "s") const { return readFile(path(session + ".screen")); }

  ScratchDirectory scratch_;
};

std::vector<std::string> programsOf(const std::vector<Start>& starts) {
  std::vector<std::string> names;
  for (const Start& s : starts) names.push_back(s.program);
  return names;
}

// The words before the program's name in the notice. Alone they show that there was no notice,
// with a name added that the right program was named.
const std::string kNotice = "The program ";

TEST_F(SessionTest, RunRequestsOfEveryKind) {
  struct Case {
    std::string what;
    std::vector<std::string> plan;
    const char* keys;  // headless with this script; nullptr: no screen at all
    int status;
    std::vector<std::string> programs;
    std::string error;       // in kr's standard error
    std::string notice;      // the program named by a not-available notice; "" none
  };
  // In "KRMENU exec KRMENU GLMENU C:\SUITE" the first word is the program expected to take the
  // step, the word after exec the return program and the rest the command. A program started out
  // of turn finds another's name in its step and ends with 99. The statuses 137 and 143 are 128 +
  // 9 and 128 + 15.
  const std::vector<Case> cases = {
      {"the default request ends the session", {"KRMENU none"}, nullptr, 0, {"KRMENU"}, "", ""},
      {"an outside program runs, then the return program",
       {"KRMENU exec KRMENU GLMENU C:\\SUITE C:\\SUITE\\DEMO", "GLMENU none", "KRMENU none"}, nullptr, 0,
       {"KRMENU", "GLMENU", "KRMENU"}, "", ""},
      {"an outside program's exit status does not end the session",
       {"KRMENU exec KRMENU glmenu.exe", "GLMENU status 4", "KRMENU none"}, nullptr, 0,
       {"KRMENU", "GLMENU", "KRMENU"}, "", ""},
      {"the master menu as the command ends the session", {"KRMENU exec KRMENU SXMENU"}, nullptr, 0, {"KRMENU"}, "",
       ""},
      {"the master menu as the return program ends it after the command",
       {"KRMENU exec SXMENU GLMENU", "GLMENU none"}, nullptr, 0, {"KRMENU", "GLMENU"}, "", ""},
      {"a program that is not installed gets the notice, then the return program",
       {"KRMENU exec KRMENU VQCOLORS", "KRMENU none"}, "<Enter>", 0, {"KRMENU", "KRMENU"}, "", "VQCOLORS"},
      {"a command that is not a program name gets the notice",
       {"KRMENU exec KRMENU ..\\GLMENU", "KRMENU none"}, "<Esc>", 0, {"KRMENU", "KRMENU"}, "", "..\\GLMENU"},
      {"an exit request names SXDATE: notice, then the end", {"KRMENU exit SXDATE"}, "<Enter>", 0, {"KRMENU"}, "",
       "SXDATE"},
      {"an exit request naming the menu ends at once", {"KRMENU exit KRMENU"}, "", 0, {"KRMENU"}, "", ""},
      {"a return program that is not installed ends the session",
       {"KRMENU exec KRNOSUCH -"}, "<Enter>", 1, {"KRMENU"}, "KRNOSUCH is not installed in", "KRNOSUCH"},
      {"a request kind the session does not know", {"KRMENU two"}, nullptr, 1, {"KRMENU"},
       "the run request with code \"2\"", ""},
      {"a chained program killed by a signal is named", {"KRMENU chain KRTRNENT", "KRTRNENT signal 9"}, nullptr,
       137, {"KRMENU", "KRTRNENT"}, "KRTRNENT was ended by signal 9 (Killed); the session ends", ""},
      {"an outside program killed by a signal is named",
       {"KRMENU exec KRMENU GLMENU", "GLMENU signal 15"}, nullptr, 143, {"KRMENU", "GLMENU"},
       "GLMENU was ended by signal 15 (Terminated)", ""},
      {"a program's non-zero exit ends the session", {"KRMENU status 5"}, nullptr, 5, {"KRMENU"},
       "KRMENU ended with exit status 5; the session ends", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string keys = c.keys != nullptr ? c.keys : "";
    // All cases run as session "s", one after the other, and each start of kr replaces the plan
    // and the log of the case before.
    const Finished f = runKr(c.plan, {}, c.keys != nullptr ? &keys : nullptr);
    EXPECT_EQ(f.status, c.status) << f.err;
    const std::vector<Start> s = starts();
    EXPECT_EQ(programsOf(s), c.programs);
    // A case without an error text wants standard error quite empty, not just free of a known
    // message.
    if (c.error.empty()) {
      EXPECT_EQ(f.err, "");
    } else {
      EXPECT_NE(f.err.find("kr: " + c.error), std::string::npos) << f.err;
    }
    // The screen log is not removed between cases. A case without keys must not read it, or it
    // would find the notice of an earlier one.
    const std::string screen = c.keys != nullptr ? screenLog() : "";
    if (c.notice.empty()) {
      EXPECT_EQ(screen.find(kNotice), std::string::npos) << screen;
    } else {
      EXPECT_NE(screen.find("NOT AVAILABLE"), std::string::npos) << screen;
      EXPECT_NE(screen.find(kNotice + c.notice + " is not installed on this system."), std::string::npos) << screen;
      EXPECT_NE(screen.find("<Enter>=Continue"), std::string::npos) << screen;
    }
    for (const Start& one : s) {
      // The session is started with a stray descriptor open, so "none" shows that it was not
      // passed on to the program.
      EXPECT_EQ(one.field("fds"), "none") << "nothing but the standard descriptors is handed down: " << one.line;
      // In this table KRTRNENT is started by a chain and the other programs by the session, which
      // gives them no hand-over.
      EXPECT_EQ(one.field("chained"), one.program == "KRTRNENT" ? "yes" : "no") << one.line;
    }
    // Picks out one case by the start of its description; a change to that text must be made here
    // too, or the arguments go unchecked.
    if (c.what.rfind("an outside program runs", 0) == 0) {
      ASSERT_EQ(s.size(), 3u);
      EXPECT_EQ(s[1].field("args"), "[C:\\SUITE,C:\\SUITE\\DEMO]");
    }
  }
}

TEST_F(SessionTest, TheSessionAndItsProgramsShareOneKeyScript) {
  // The notice takes <Enter>; the menu started again reads <F1> (code 128).
  const std::string keys = "<Enter> <F1>";
  const Finished f = runKr({"KRMENU exec KRMENU VQCOLORS", "KRMENU key"}, {}, &keys);
  ASSERT_EQ(f.status, 0) << f.err;
  const std::vector<Start> s = starts();
  ASSERT_EQ(s.size(), 2u);
  // The first start asks for VQCOLORS and its notice uses up <Enter>. Had the menu begun the
  // script again, it would have logged 13, the code of Enter, instead of 128.
  EXPECT_EQ(s[1].field("key"), "128;");

  // A new session starts the script from its beginning and the log empty.
  const std::string again = "<F2>";
  ASSERT_EQ(runKr({"KRMENU key"}, {}, &again).status, 0);
  EXPECT_EQ(starts().at(0).field("key"), "129;");
  EXPECT_EQ(screenLog().find(kNotice), std::string::npos);
}

TEST_F(SessionTest, TheAreaCarriesTheSettingsAndTheFixedClock) {
  const Finished f = runKr({"KRMENU none"}, {"--date", "02/29/24", "--time", "13:45:07"});
  ASSERT_EQ(f.status, 0) << f.err;
  const Start s = starts().at(0);
  EXPECT_EQ(s.field("date"), "02/29/24");
  // The date field comes from the bytes of the area, kdate and time from the environment; both
  // ways must carry the same fixed clock.
  EXPECT_EQ(s.field("kdate"), "02/29/24");
  EXPECT_EQ(s.field("time"), "13:45:07");
  EXPECT_EQ(s.field("station"), "S1");
  EXPECT_EQ(s.field("drives"), std::string(28, 'C'));
  // Nine single bytes from the normal foreground to the cursor stop line, then the message delay
  // 9000, the lock wait count 5000 and the lock retry limit 3.
  EXPECT_EQ(s.field("colours"), "7,1,0,15,14,4,11,6,7,9000,5000,3");
  EXPECT_EQ(s.field("request"), "0") << "the default request is in place";
}

TEST_F(SessionTest, WithoutAFixedClockTheDateIsToday) {
  const auto today = [] {
    const std::time_t now = std::time(nullptr);
    std::tm t {};
    ::localtime_r(&now, &t);
    // Eight characters for MM/DD/YY and the closing zero.
    char text[9];
    std::strftime(text, sizeof text, "%m/%d/%y", &t);
    return std::string(text);
  };
  const std::string before = today();
  ASSERT_EQ(runKr({"KRMENU none"}).status, 0);
  const Start s = starts().at(0);
  // The date is taken before and after the run, because midnight may pass in between.
  EXPECT_TRUE(s.field("date") == before || s.field("date") == today()) << s.line;
  // The test program logs "-" for a variable that is unset or empty.
  EXPECT_EQ(s.field("time"), "-");
  EXPECT_EQ(s.field("kdate"), "-");
}

TEST_F(SessionTest, EachSessionStartsTheMenuOnAClearArea) {
  // Leaves 1 in the entry-mode byte. The log read below is the second session's, which must find 0
  // there again.
  ASSERT_EQ(runKr({"KRMENU mode 1"}).status, 0);
  ASSERT_EQ(runKr({"KRMENU none"}).status, 0);
  EXPECT_EQ(starts().at(0).field("mode"), "0") << "the menu's first start is a full start";
}

TEST_F(SessionTest, OneSessionPerStation) {
  const Started first = startKr("first", {"KRMENU hold A"}, {"--station", "S1"});
  // Shorter than the 30 seconds for which the held program waits, so the first session still has
  // the station when the second one tries.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(path("A.started")) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(path("A.started")));

  // The station is given in small letters and must still meet the lock of S1. The session's own
  // name keeps its plan and log apart from those of the first.
  const Finished second = runKr({"KRMENU none"}, {"--station", "s1"}, nullptr, "second");
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err, "kr: station S1 is in use by another session\n");
  EXPECT_TRUE(starts("second").empty());

  // Another station works at the same time.
  ASSERT_EQ(run({krSetup(), "--home", home(), "--station", "S2"}, {}, scratch_.path()).status, 0);
  const Finished other = runKr({"KRMENU none"}, {"--station", "S2"}, nullptr, "other");
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_EQ(starts("other").at(0).field("station"), "S2");

  // Must come before finish: without the release the held program would give up after its 30
  // seconds and end with 99.
  writeFile(path("A.release"), "");
  const Finished done = finish(first);
  EXPECT_EQ(done.status, 0) << done.err;
  // The lock went with the session.
  EXPECT_EQ(runKr({"KRMENU none"}, {"--station", "S1"}, nullptr, "third").status, 0);
}

TEST_F(SessionTest, ASessionToldToEndTakesItsProgramWithIt) {
  const Started session = startKr("s", {"KRMENU hold B"}, {});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(path("B.started")) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(path("B.started")));
  ::kill(session.pid, SIGTERM);
  const Finished f = finish(session);
  // An exit with status 143 and a death by signal 15 both give this number.
  EXPECT_EQ(f.status, 128 + SIGTERM);
  EXPECT_EQ(f.err, "kr: the session was told to end by signal 15 while KRMENU ran; the session ends\n");
  // The program went first: had it outlived the session it would still wait
  // for B.release and write no more; the station is free at once.
  EXPECT_EQ(runKr({"KRMENU none"}, {}, nullptr, "after").status, 0);
}

TEST_F(SessionTest, WithoutTheMenuProgramKrSaysItIsNotInstalled) {
  fs::create_directories(path("empty"));
  auto env = environment("s");
  env["KR_PROGRAM_DIR"] = path("empty");
  // Started directly, because runKr would pass the usual program directory. No plan is needed, as
  // no program gets to run.
  const Finished f = run({kr(), "--home", home()}, env, scratch_.path());
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err, "kr: K/R is not installed: the menu program KRMENU is not in " + path("empty") + "\n");
}

TEST_F(SessionTest, WrongStartsAreRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // Arguments that are wrong in themselves give 2; a station or key script that cannot be found
  // gives 1. 02/30/24 has the right form but is no day, and 24:00:00 lies one second past the last
  // time of a day.
  const std::vector<Case> cases = {
      {{"--station", "S9"}, 1, "has no station S9"},
      {{"--date", "02/30/24"}, 2, "--date must be a date MM/DD/YY"},
      {{"--time", "24:00:00"}, 2, "--time must be a time of day"},
      {{"--headless"}, 2, "--headless needs --keys FILE"},
      {{"--keys", "x"}, 2, "belong to --headless"},
      {{"--headless", "--keys", "/nonexistent/keys"}, 1, "cannot read the key script"},
  };
  for (const Case& c : cases) {
    const Finished f = runKr({"KRMENU none"}, c.arguments);
    EXPECT_EQ(f.status, c.status) << c.arguments[0];
    EXPECT_NE(f.err.find(c.message), std::string::npos) << f.err;
    EXPECT_TRUE(starts().empty());
  }
  // Neither --home nor KR_HOME is given: the test's own KR_ variables are not passed on, and
  // environment() does not set this one.
  const Finished noHome = run({kr()}, environment("s"), scratch_.path());
  EXPECT_EQ(noHome.status, 1);
  EXPECT_NE(noHome.err.find("give --home DIR or set KR_HOME"), std::string::npos) << noHome.err;
}

// A disk with no room for a new station's area, and a station directory the
// session may not write: each start ends at once with one line saying why.
TEST_F(SessionTest, AStartOnAFullOrReadOnlyDiskEndsWithOneLine) {
  const std::string stations = home() + "/stations";
  // Without its area file the station needs a new one, which brings the session to the step that
  // has to fail.
  fs::remove(stations + "/S1.area");
  auto env = environment("s");
  env["KR_WRITE_FAULT"] = "1:ENOSPC:kr";
  Finished f = finish(start({kr(), "--home", home()}, env, scratch_.path()));
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err, "kr: cannot reserve the communication area " + stations + "/S1.area: No space left on device\n");
  EXPECT_TRUE(starts().empty());

  // Read-only for the session's user (root writes anywhere, so the session
  // runs as nobody then).
  fs::remove(stations + "/S1.area");
  // With both files gone the session has to create them, which needs write permission on the
  // directory; files already there could still be opened.
  fs::remove(stations + "/S1.lock");
  // The session and its programs where that user can reach them: the build
  // tree may lie under a directory only root may enter.
  fs::copy(SESSION_PROGRAM_DIR, path("programs"));
  fs::copy_file(kr(), path("kr"));
  // Directories also get the search permission that lets others pass through them. The loop does
  // not visit the scratch directory itself, so that follows separately.
  for (const auto& e : fs::recursive_directory_iterator(scratch_.path()))
    fs::permissions(e.path(), fs::perms::others_read | (e.is_directory() ? fs::perms::others_exec : fs::perms::none),
                    fs::perm_options::add);
  fs::permissions(scratch_.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(stations, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  std::vector<std::string> argv{path("kr"), "--home", home()};
  // The groups are dropped as well, so that no group of root's opens the directory after all.
  if (::geteuid() == 0) argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  env = environment("s");
  env["KR_PROGRAM_DIR"] = path("programs");
  f = finish(start(argv, env, scratch_.path()));
  // Given back before the checks, since the scratch directory's destructor cannot delete files
  // from a directory without write permission unless it runs as root.
  fs::permissions(stations, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(lines(f.err).size(), 1u) << f.err;
  EXPECT_NE(f.err.find("Permission denied"), std::string::npos) << f.err;
  EXPECT_TRUE(starts().empty());
}

}  // namespace
}  // namespace kr::sessiontest
