// Runs one posting pass headless on the company files under ROOT/DEMO, as
// the menu would leave them open: "tpost ROOT" posts KRTRAN with the log to
// ROOT/POSTLOG.OUT, "ipost ROOT" posts all interface files as of 12/31/99.
// Exit status 0 when the pass kept its work, 3 when it posted nothing.
#include "frame/report_pages.h"
#include "platform/runtime/screen/screen.h"
#include "posting/interface_posting.h"
#include "posting/posting_test_support.h"
#include "posting/transaction_posting.h"

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace kr;

// Further exit statuses are 2 for wrong usage or a failed setup and 4 when the pass tries to chain
// to another program. Any mode other than "tpost" runs the interface posting.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: posting_pass_driver tpost|ipost ROOT\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::filesystem::path root = argv[2];
    const std::filesystem::path company = root / "DEMO";
    std::string error;
    // In the pick-list the first "a" goes from ACCOUNTS RECEIVABLE to ACCOUNTS PAYABLE and the
    // second to ALL SYSTEMS. The last <Enter> answers the final status. Transaction posting gets
    // no keys.
    const std::string script = mode == "tpost" ? "" : "\"aa\" <Enter> \"12/31/99\" <Enter> <Enter>";
    if (!rt::screen::startHeadless("DRIVER", script, (root / "screen.log").string(), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // ROOT becomes drive C, so C:\POSTLOG.OUT is written directly under ROOT.
    rt::dos().fs.setDrive('C', root.string());
    rt::dos().fs.setCurrentDrive('C');

    frame::Program p(mode == "tpost" ? "KRTPOST" : "KRPOST", frame::BlockForm::Short, true);
    // No menu has run in this process, so the values of the common block are filled in by hand
    // before a pass is created.
    frame::CommonBlock& b = p.block();
    b.KeyEnter = "\r";
    b.KeyEscape = "\x1b";
    b.NormalForeground = 7;
    b.NormalBackground = 1;
    b.SystemCode = "KR";
    b.FileDirectory[0] = "C:";
    b.ProcessingDate = "12/31/99";
    b.CompanyName = "DEMO COMPANY";
    b.ARInterface = b.APInterface = b.PRInterface = "Y";
    p.ReturnProgram = "KRMENU";
    // There is no program to go on to here; leaving at once with a status of its own makes an
    // unexpected chain visible to the caller.
    p.hooks().chain = [](const std::string&) { _exit(4); };
    p.hooks().endProcess = [](int code) { _exit(code); };

    int exitCode = 0;
    bool opened = true;
    // The && stops at the first file that cannot be opened, and `opened` then stays false.
    for (auto [slot, name] : {std::pair{1, "KRRECON"}, {4, "KRDIST"}, {5, "KRTRAN"}, {13, "KRONE"}})
        opened = opened && posting::testing::openOnSlot(p, company, slot, name);
    if (mode == "tpost") {
        rt::dos().files.openSequential(frame::ReportOutputFile, "C:\\POSTLOG.OUT", rt::PlainFileMode::Output);
        frame::ReportWriter log(p, {3, 66, 1, 0, frame::ReportOutputFile});
        // A fixed time keeps the log independent of the clock, and the empty key below means no
        // key press is ever reported to the log writer.
        log.TimeOfDay = [] { return std::string("14:05:09"); };
        log.PollKey = [] { return std::string(); };
        log.Title = std::string(posting::PostingLogTitle);
        log.HeadingLine[0] = std::string(posting::PostingLogColumns);
        posting::TransactionPosting pass(p, log, 61);
        exitCode = pass.PostManualTransactions() == posting::TransactionPosting::Outcome::Posted ? 0 : 3;
        // The log is closed here because its writer was given a file opened outside it.
        rt::dos().files.close(frame::ReportOutputFile);
    } else {
        // The interface files are opened only in this mode; the transaction test does not create
        // them.
        for (auto [slot, name] : {std::pair{16, "ARKR"}, {17, "APKR"}, {18, "PRKR"}})
            opened = opened && posting::testing::openOnSlot(p, company, slot, name);
        posting::InterfacePosting pass(p);
        exitCode = pass.PostOtherSystems() == posting::InterfacePosting::Outcome::Posted ? 0 : 3;
    }
    if (!opened) return 2;
    recman::closeAll();
    return exitCode;
}
