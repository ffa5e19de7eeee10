// The posting sessions' installation: kr-setup, kr-db and kr run from
// argument vectors, the screen log split into its screens.
#include "tests/e2e/posting/posting_installation.h"

#include "platform/recman/record_manager.h"
#include "platform/runtime/values/mbf.h"
#include "platform/tools/kr-db/dump_format.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kr::postingtest {
namespace {

struct Run {
    int status = -1;
    std::string output;
};

// Runs a program from its argument vector, standard input from `input`
// (a file, or /dev/null when empty); standard output and error collected.
Run RunProgram(const std::vector<std::string>& argv, const std::string& input = "") {
    Run run;
    int out[2];
    if (::pipe(out) != 0) return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
        if (in < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) run.output.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string krdb() { return std::string(KR_BIN_DIR) + "/kr-db"; }

}  // namespace

std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string DumpOf(const std::vector<std::string>& records) {
    std::string text;
    for (const std::string& r : records) text += tools::escapeRecord(r) + "\n";
    return text;
}

std::vector<std::string> FixtureRecords(const std::string& file) {
    std::istringstream in(ReadBytes(std::string(KR_SOURCE_DIR) + "/install/fixtures/posting/" + file + ".txt"));
    std::vector<std::string> records;
    std::string error;
    for (std::string line; std::getline(in, line);) {
        std::string record;
        if (!line.empty() && tools::unescapeRecord(line, record, error)) records.push_back(record);
    }
    return records;
}

std::string Transaction(const std::string& doc, const std::string& mmddyy, const std::string& type,
                        const std::string& description, const std::string& account, double amount) {
    return Padded(doc, 6) + mmddyy + type + Padded(description, 30) + account + rt::encodeMbfDouble(amount);
}

std::string DistributionOf(const std::string& t) {
    return t.substr(0, 6) + t.substr(12, 2) + t.substr(14, 30) + t.substr(44, 8) + t.substr(6, 6) + t.substr(52, 8) +
           std::string(5, ' ');
}

std::string BankBookItemOf(const std::string& t) {
    return t.substr(0, 6) + "4" + t.substr(6, 6) + t.substr(44, 8) + t.substr(14, 30) + t.substr(52, 8) +
           std::string(8, '\0') + "N" + std::string(7, ' ');
}

PostingInstallation::PostingInstallation(const std::string& name, const std::string& settings, int lockRetries)
    : home_((fs::temp_directory_path() / ("kr_e2e_posting_" + std::to_string(::getpid()) + "_" + name)).string()) {
    fs::remove_all(home_);
    const Run setup = RunProgram({std::string(KR_BIN_DIR) + "/kr-setup", "--home", home_, "--company", "DEMO", "--name",
                                  "DEMO COMPANY"});
    if (setup.status != 0) Fail("kr-setup: " + setup.output);
    std::ofstream(home_ + "/kr.conf", std::ios::app)
        << "\n[area]\nlock_retry_limit = " << lockRetries << "\nlock_wait_count = 1\n" << settings;
    Load("KRTYPE", {Padded("01BANK DEPOSIT", 32) + "10000001", Padded("02SERVICE CHARGE", 32) + "20000002"});
}

PostingInstallation::~PostingInstallation() {
    recman::closeAll();
    fs::remove_all(home_);
}

void PostingInstallation::Fail(const std::string& what) {
    if (error_.empty()) error_ = what;
}

void PostingInstallation::Load(const std::string& file, const std::vector<std::string>& records) {
    const std::string input = home_ + "/" + file + ".load";
    std::ofstream(input, std::ios::binary) << DumpOf(records);
    const Run run = RunProgram({krdb(), "load", company(), file}, input);
    if (run.status != 0) Fail("kr-db load " + file + ": " + run.output);
}

void PostingInstallation::LoadFixture(const std::string& file) {
    const Run run =
        RunProgram({krdb(), "load", company(), file}, std::string(KR_SOURCE_DIR) + "/install/fixtures/posting/" + file + ".txt");
    if (run.status != 0) Fail("kr-db load fixture " + file + ": " + run.output);
}

void PostingInstallation::Recreate(const std::string& file, const std::string& templateText) {
    if (recman::deleteFile(company() + "/" + file) != 0) Fail("cannot delete " + file);
    recman::closeAll();
    const std::string tpl = home_ + "/" + file + ".tpl";
    std::ofstream(tpl) << templateText;
    const Run run = RunProgram({krdb(), "create", company(), file, "--template", tpl});
    if (run.status != 0) Fail("kr-db create " + file + ": " + run.output);
}

void PostingInstallation::Recreate(const std::string& file) {
    Recreate(file, ReadBytes(std::string(KR_SOURCE_DIR) + "/install/templates/" + file + ".tpl"));
}

std::string PostingInstallation::Dump(const std::string& file) const {
    return RunProgram({krdb(), "dump", company(), file}).output;
}

void PostingInstallation::AddStation(const std::string& station) {
    const Run setup = RunProgram({std::string(KR_BIN_DIR) + "/kr-setup", "--home", home_, "--station", station});
    if (setup.status != 0) Fail("kr-setup --station: " + setup.output);
}

int PostingInstallation::Start(const std::string& station, const std::string& keys) {
    const std::string keysPath = home_ + "/" + station + ".keys";
    const std::string logPath = home_ + "/" + station + ".log";
    std::ofstream(keysPath) << keys << "\n";
    fs::remove(logPath);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("KR_PAUSE_US", "0", 1);
        ::setenv("KR_SIGNAL_DIR", home_.c_str(), 1);
        const std::string kr = std::string(KR_BIN_DIR) + "/kr";
        ::execl(kr.c_str(), kr.c_str(), "--home", home_.c_str(), "--station", station.c_str(), "--date", "03/15/24",
                "--time", "10:11:12", "--headless", "--keys", keysPath.c_str(), "--screen-log", logPath.c_str(),
                nullptr);
        ::_exit(127);
    }
    return pid;
}

int PostingInstallation::Finish(int process, const std::string& station, std::string& log) {
    int status = 0;
    ::waitpid(process, &status, 0);
    log = ReadBytes(home_ + "/" + station + ".log");
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int PostingInstallation::Session(const std::string& keys, std::string& log) {
    return Finish(Start("S1", keys), "S1", log);
}

std::vector<std::string> Screens(const std::string& log) {
    std::vector<std::string> out;
    for (std::size_t at = log.rfind("--- ", 0) == 0 ? 0 : log.find("\n--- "); at != std::string::npos;) {
        if (log[at] == '\n') ++at;
        const std::size_t end = log.find("\n--- ", at);
        out.push_back(log.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
        at = end;
    }
    return out;
}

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

}  // namespace kr::postingtest
