// The reconciliation sessions' installation: kr-setup, kr-db and kr run from
// argument vectors, the program directory with the report-selection
// stand-in, the screen log split into its screens.
#include "tests/e2e/recon/recon_installation.h"

#include "platform/recman/record_manager.h"
#include "platform/runtime/values/mbf.h"
#include "platform/tools/kr-db/dump_format.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kr::recontest {
namespace {

struct Run {
    int status = -1;
    std::string output;
};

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

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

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

std::string Item(const std::string& doc, char system, const std::string& mmddyy, const std::string& account,
                 const std::string& description, double book, double bank, char flag) {
    return Padded(doc, 6) + std::string(1, system) + mmddyy + account + Padded(description, 30) +
           rt::encodeMbfDouble(book) + rt::encodeMbfDouble(bank) + std::string(1, flag) + std::string(7, ' ');
}

std::string CashAccount(const std::string& account, const std::string& description, const std::string& mmddyy,
                        double balance) {
    return account + Padded(description, 30) + Padded(mmddyy, 6) + rt::encodeMbfDouble(balance) + "   ";
}

std::vector<std::string> DumpLines(const std::vector<std::string>& records) {
    std::string text;
    for (const std::string& r : records) text += tools::escapeRecord(r) + "\n";
    return Lines(text);
}

ReconInstallation::ReconInstallation(const std::string& name)
    : home_((fs::temp_directory_path() / ("kr_e2e_recon_" + std::to_string(::getpid()) + "_" + name)).string()) {
    fs::remove_all(home_);
    const Run setup = RunProgram({std::string(KR_BIN_DIR) + "/kr-setup", "--home", home_, "--company", "DEMO", "--name",
                                  "DEMO COMPANY"});
    if (setup.status != 0) Fail("kr-setup: " + setup.output);
    // The installation's programs, with the stand-in for report selection.
    const fs::path programs = fs::path(home_) / "programs";
    fs::create_directories(programs);
    for (const char* program : {"KRMENU", "KRSHELL", "KRRECENT", "KRRECRPT"})
        fs::create_symlink(fs::path(KR_BIN_DIR) / program, programs / program);
    fs::create_symlink(KR_LAUNCHER, programs / "KRRPTMNT");
    std::string settings = ReadBytes(home_ + "/kr.conf");
    const std::size_t at = settings.find("program_directory = ");
    if (at == std::string::npos) {
        Fail("kr.conf has no program directory");
    } else {
        settings.replace(at, settings.find('\n', at) - at, "program_directory = " + programs.string());
    }
    std::ofstream(home_ + "/kr.conf", std::ios::trunc) << settings << "\n[area]\nlock_retry_limit = 1\nlock_wait_count = 1\n";
}

ReconInstallation::~ReconInstallation() {
    recman::closeAll();
    fs::remove_all(home_);
}

void ReconInstallation::Fail(const std::string& what) {
    if (error_.empty()) error_ = what;
}

void ReconInstallation::Load(const std::string& file, const std::vector<std::string>& records) {
    const std::string input = home_ + "/" + file + ".load";
    std::string text;
    for (const std::string& r : records) text += tools::escapeRecord(r) + "\n";
    std::ofstream(input, std::ios::binary) << text;
    const Run run = RunProgram({krdb(), "load", company(), file}, input);
    if (run.status != 0) Fail("kr-db load " + file + ": " + run.output);
}

int ReconInstallation::ReplaceItem(const std::string& doc, const std::string& record) {
    constexpr int File = 100;
    std::string key = company() + "/KRRECON";
    std::string data;
    int status = recman::call(0, key, 0, data, File);
    if (status != 0) return status;
    key = Padded(doc, 6);
    data.assign(75, ' ');
    status = recman::call(5, key, 0, data, File);
    if (status == 0) {
        data = record;
        status = recman::call(3, key, 0, data, File);
    }
    std::string none;
    recman::call(1, key, 0, none, File);
    return status;
}

std::vector<std::string> ReconInstallation::Dump(const std::string& file) const {
    return Lines(RunProgram({krdb(), "dump", company(), file}).output);
}

void ReconInstallation::HandOver(int report, const std::string& lines) {
    std::ofstream(home_ + "/handover." + std::to_string(report)) << lines;
}

std::vector<std::string> ReconInstallation::ReportSelectionStarts() const {
    std::vector<std::string> starts;
    std::istringstream in(ReadBytes(home_ + "/rptsel-starts.log"));
    for (std::string line; std::getline(in, line);) starts.push_back(line);
    return starts;
}

int ReconInstallation::Session(const std::string& keys, std::string& log) {
    const std::string keysPath = home_ + "/S1.keys";
    const std::string logPath = home_ + "/S1.log";
    std::ofstream(keysPath) << keys << "\n";
    fs::remove(logPath);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("KR_PAUSE_US", "0", 1);
        ::setenv("KR_WAIT_TIMEOUT", "20", 1);
        const std::string kr = std::string(KR_BIN_DIR) + "/kr";
        ::execl(kr.c_str(), kr.c_str(), "--home", home_.c_str(), "--station", "S1", "--date", "03/15/24", "--time",
                "10:11:12", "--headless", "--keys", keysPath.c_str(), "--screen-log", logPath.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    log = ReadBytes(logPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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

std::string ScreenWith(const std::vector<std::string>& screens, const std::string& text) {
    for (const std::string& s : screens)
        if (s.find(text) != std::string::npos) return s;
    return {};
}

std::string RowOf(const std::string& screen, int row) {
    std::istringstream in(screen);
    std::string line;
    for (int i = 0; i <= row && std::getline(in, line); ++i) {
    }
    return line;
}

}  // namespace kr::recontest
