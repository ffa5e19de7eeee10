// KRTPOST's start, output selection and exit around the posting pass.
#include "posting/krtpost_program.h"

#include "frame/report_pages.h"
#include "frame/select_report_output.h"
#include "platform/runtime/dos/dos_layer.h"
#include "posting/transaction_posting.h"

namespace kr::posting {
namespace {

// Asks where the posting log should go, runs the posting pass with a report writer set up for that
// output, and leaves through Exit. The output selection fills in the device, page sizes and
// printer, which then shape the writer and decide how Exit leaves.
struct LogOutput {
    int widthMode = 0, device = 0, linesPerPage = 0, pageLength = 0, printer = 0;
};

[[noreturn]] void Exit(frame::Program& p, const LogOutput& out, int pageCount) {
    frame::CommonBlock& b = p.block();
    // For a device other than 1, a log with at least one page chains the shell: a FileName[1]
    // beginning with KR gives KRSHELL. With no page there is nothing to show, so ReturnProgram
    // stays unchanged.
    if (out.device != 1 && pageCount > 0) {
        p.ReturnProgram = b.FileName[1].substr(0, 2) + "SHELL";
        p.TransferFlag = "Y";
    }
    rt::dos().files.close(frame::ReportOutputFile);
    if (out.device == 1) frame::CancelReportPrinter(p, out.printer);
    p.ExitAndChain();
}

}  // namespace

void StartTransactionPosting(frame::Program& p) {
    p.SetProgramTitle(std::string(TransactionPostingTitle));
    p.PromptInput(0, 0, "", 0, {0, 0, 0, 1}, "");

    LogOutput out;
    frame::ReportOutputCall call;
    std::string message;
    p.runOutputSelection("output selection", message, call.KeptCode, [&] {
        message = "";
        frame::SelectReportOutput(p, message, call, out.widthMode, out.device, out.linesPerPage, out.pageLength,
                                  out.printer);
    });
    // No writer exists yet at this point, so the page count is 0.
    if (call.Choice == 0) Exit(p, out, 0);

    frame::ReportWriter log(p, {out.device, out.pageLength, out.widthMode, out.printer, frame::ReportOutputFile});
    log.Width = PostingLogWidth;
    log.Title = std::string(PostingLogTitle);
    log.HeadingLine[0] = std::string(PostingLogColumns);
    TransactionPosting posting(p, log, out.linesPerPage);
    posting.PostManualTransactions();
    Exit(p, out, log.PageNumber);
}

}  // namespace kr::posting
