// The reconciliation sessions' installation: the program directory with the
// report-selection stand-in on the shared kr installation, items replaced
// through the record manager, dumps as sorted lines.
#include "tests/e2e/recon/recon_installation.h"

#include "platform/recman/record_manager.h"
#include "platform/runtime/values/mbf.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace kr::recontest {
namespace {

// Blank lines are dropped and duplicates kept. Sorting makes two dumps comparable whatever order
// their records come in.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

std::string Item(const std::string& doc, char system, const std::string& mmddyy, const std::string& account,
                 const std::string& description, double book, double bank, char flag) {
    // The widths add up to 6+1+6+8+30+8+8+1+7 = 75 bytes. Only doc and description are padded, so
    // mmddyy must come with exactly 6 characters and account with 8, or every later field shifts.
    return Padded(doc, 6) + std::string(1, system) + mmddyy + account + Padded(description, 30) +
           rt::encodeMbfDouble(book) + rt::encodeMbfDouble(bank) + std::string(1, flag) + std::string(7, ' ');
}

std::string CashAccount(const std::string& account, const std::string& description, const std::string& mmddyy,
                        double balance) {
    // 8+30+6+8+3 = 55 bytes; the date is padded here, so an empty one becomes six blanks.
    return account + Padded(description, 30) + Padded(mmddyy, 6) + rt::encodeMbfDouble(balance) + "   ";
}

std::vector<std::string> DumpLines(const std::vector<std::string>& records) {
    return Lines(testsupport::DumpOf(records));
}

ReconInstallation::ReconInstallation(const std::string& name) : KrInstallation("recon", name) {
    // The installation's programs, with the stand-in for report selection.
    const fs::path programs = fs::path(home()) / "programs";
    fs::create_directories(programs);
    for (const char* program : {"KRMENU", "KRSHELL", "KRRECENT", "KRRECRPT"})
        fs::create_symlink(fs::path(KR_BIN_DIR) / program, programs / program);
    fs::create_symlink(KR_LAUNCHER, programs / "KRRPTMNT");
    std::string settings = ReadFile(home() + "/kr.conf");
    const std::size_t at = settings.find("program_directory = ");
    if (at == std::string::npos) {
        Fail("kr.conf has no program directory");
    } else {
        // Only the text up to the line end is replaced, so the newline and the settings after it
        // stay.
        settings.replace(at, settings.find('\n', at) - at, "program_directory = " + programs.string());
    }
    // The file was read whole before this truncates it. The leading newline puts the section
    // header on a line of its own.
    std::ofstream(home() + "/kr.conf", std::ios::trunc) << settings << "\n[area]\nlock_retry_limit = 1\nlock_wait_count = 1\n";
}

int ReconInstallation::ReplaceItem(const std::string& doc, const std::string& record) {
    constexpr int File = 100;
    std::string key = company() + "/KRRECON";
    std::string data;
    int status = recman::call(0, key, 0, data, File);
    if (status != 0) return status;
    // Until here key held the file's path for the opening call; from now on it holds the padded
    // document number.
    key = Padded(doc, 6);
    // The buffer is sized to the 75 bytes of an Item record before the lookup fills it.
    data.assign(75, ' ');
    status = recman::call(5, key, 0, data, File);
    // The replacement acts on the record just found, so a failed lookup skips it and its status is
    // returned.
    if (status == 0) {
        data = record;
        status = recman::call(3, key, 0, data, File);
    }
    std::string none;
    // Made after success and failure alike; its own result is dropped so that it can't mask the
    // status returned.
    recman::call(1, key, 0, none, File);
    return status;
}

std::vector<std::string> ReconInstallation::Dump(const std::string& file) const { return Lines(DumpText(file)); }

void ReconInstallation::HandOver(int report, const std::string& lines) {
    std::ofstream(home() + "/handover." + std::to_string(report)) << lines;
}

std::vector<std::string> ReconInstallation::ReportSelectionStarts() const {
    std::vector<std::string> starts;
    std::istringstream in(ReadFile(home() + "/rptsel-starts.log"));
    // Unlike Lines, this keeps the file's order, which is the order of the starts.
    for (std::string line; std::getline(in, line);) starts.push_back(line);
    return starts;
}

int ReconInstallation::Session(const std::string& keys, std::string& log) {
    // Blocks until the run ends, so a test that changes files meanwhile must do it from another
    // thread.
    return Finish(Start("S1", keys, {"KR_WAIT_TIMEOUT=20"}), "S1", log);
}

}  // namespace kr::recontest
