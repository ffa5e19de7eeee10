// The cash balance builder: the scan of the five source files into the work
// file, the sort, and the builder's exit.
#include "reports/cashbal/cash_balance_builder.h"

#include "frame/file_status.h"
#include "frame/range_filter.h"
#include "frame/runtime_error.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/dates.h"
#include "platform/sort/sort_file.h"
#include "platform/recman/operations.h"

#include <cstring>

namespace kr::reports {
namespace {

constexpr int OpGetGreaterOrEqual = recman::kOpGetGreaterOrEqual;
constexpr int OpGetNext = recman::kOpGetNext;
constexpr int OpGetFirst = recman::kOpGetFirst;
constexpr std::size_t ReconciledFlagAt = 67;
constexpr int NoticeRow = 14;

}  // namespace

CashBalanceBuilder::CashBalanceBuilder(frame::Program& program)
    : Sort([](const std::string& input, const std::string& output, const std::string& command, int& number) {
          return sortpkg::sortFile(input, output, command, number);
      }),
      p_(program) {}

void CashBalanceBuilder::Install() {
    // Every exit of the frame runs these before it chains, so the next
    // program never inherits the interface files. They refer to the program
    // only: the builder may be gone when a run-time error left its run.
    p_.SetLeaveSteps([&program = p_] { CloseInterfaceFiles(program); });
}

bool CashBalanceBuilder::InterfaceEnabled(const frame::CommonBlock& b, CashSource source) {
    switch (source) {
    case CashSource::Receivables: return b.ARInterface == "Y";
    case CashSource::Payables: return b.APInterface == "Y";
    case CashSource::Payroll: return b.PRInterface == "Y";
    default: return true;
    }
}

void CashBalanceBuilder::BuildCashBalanceFile() {
    frame::CommonBlock& b = p_.block();
    frame::ReportHandOver& h = b.HandOver;
    p_.SetProgramTitle(std::string(CashBalanceTitle));
    const rt::OrderBytes asOfKey = rt::yymmddOrderBytes(h.FieldValue[10] + h.FieldValue[8] + h.FieldValue[9]);

    p_.WorkSlot = CashWorkSlot;
    p_.OpenDataFile(CashWorkSlot, CashWorkInput, frame::PlainRandomFile, 0, CashWorkRecordLength);
    p_.PromptInput(0, 0, p_.Message, 0, {0, 1, 0, 1}, "");
    p_.ShowStatusLine(1, p_.Message);
    p_.PositionCursor(25, 1);
    p_.UseReverseColours();
    p_.ShowMessageText("BUILDING SORT RECORD");
    p_.UseNormalColours();

    count_ = 0;
    for (const CashSourceFile& file : CashSourceFiles) {
        if (!InterfaceEnabled(b, file.source)) continue;
        ScanSource(file, asOfKey);
    }
    h.FieldNumber[50] = static_cast<double>(count_);

    if (count_ == 0) NothingToReport();

    p_.PositionCursor(25, 1);
    p_.UseNormalColours();
    p_.ShowMessageText(std::string(20, ' '));
    p_.UseReverseColours();
    p_.ShowMessageText("SORTING");
    p_.UseNormalColours();

    WriteWorkRecord(count_ + 1, CashEndMarker());

    // The sort runs in the work directory.
    const std::string directory = b.FileDirectory[CashWorkSlot] + "\\";
    std::string key = b.DataDirectory + b.SubDirectory[1] + std::string(1, '\0');
    p_.PerformFileOperation(0, frame::OpSetDirectory, key, 0);
    p_.CloseDataFile(CashWorkSlot);

    const rt::HostPath input = rt::dos().fs.resolve(directory + std::string(CashWorkInput));
    const rt::HostPath output = rt::dos().fs.resolve(directory + std::string(CashWorkOutput));
    int number = 0;
    int status = sortpkg::kSortOk;
    if (input.error != 0) status = sortpkg::kSortInputUnreadable;
    else if (output.error != 0) status = sortpkg::kSortOutputFailed;
    else status = Sort(input.host, output.host, std::string(CashWorkSortCommand), number);

    if (status != sortpkg::kSortOk) {
        b.StatusText[0] = std::string(SorterErrorText);
        p_.AbortOnRecordManagerError(CashWorkSlot, frame::OpSetDirectory, status, key, frame::StatusOk);
    }
    p_.TransferFlag = "Y";
    p_.ReturnProgram = "KRCSHBAL";
    Leave();
}

void CashBalanceBuilder::ScanSource(const CashSourceFile& file, const rt::OrderBytes& asOfKey) {
    frame::CommonBlock& b = p_.block();
    frame::ReportHandOver& h = b.HandOver;
    h.RangePosition[1] = file.accountPosition;
    if (file.source != CashSource::Accounts && file.source != CashSource::BankBook)
        p_.OpenDataFile(file.slot, file.fileName, frame::RequestRecordFile);

    const int keyNumber = file.source == CashSource::Accounts ? 0 : h.SequenceKeyNumber[1];
    const std::string blanks(30, ' ');
    int op = OpGetGreaterOrEqual;
    std::string key = h.RangeValue[1] + blanks;
    if (h.RangeValue[1].find('?') != std::string::npos) {
        op = OpGetFirst;
        key = blanks;
    }
    const auto slot = static_cast<std::size_t>(file.slot);
    const frame::RangeFilterRules rules{true};
    // The range as handed over, with this file's account position.
    const frame::SelectionRange range = frame::HandedOverRange(h, 1);
    // Get Next answers 0 or the end of the file; any other status it returns
    // ends the file too, as it would only give the same record again.
    for (int status = p_.PerformFileOperation(file.slot, op, key, keyNumber); status == frame::StatusOk;
         status = p_.PerformFileOperation(file.slot, OpGetNext, key, keyNumber)) {
        const int match = frame::MatchSelectionRange(range, b.RecordBuffer[slot], rules);
        if (match == frame::RangeBeyond) break;
        if (match == frame::RangeOutside) continue;
        const std::string& record = b.RecordBuffer[slot];
        // Built straight in the work slot's buffer, which the write takes.
        std::string& work = b.RecordBuffer[CashWorkSlot];
        if (file.source == CashSource::Accounts) {
            work = CashOpeningRecord(record.substr(0, 8));
        } else {
            CashDate date;
            if (!Taken(file, record, asOfKey, date)) continue;
            CashItemRecord(file.source, record, date, work);
        }
        ++count_;
        WriteWorkRecord(count_, work);
    }
}

bool CashBalanceBuilder::Taken(const CashSourceFile& file, const std::string& record, const rt::OrderBytes& asOfKey,
                               CashDate& date) const {
    if (file.source == CashSource::BankBook && record.size() > ReconciledFlagAt && record[ReconciledFlagAt] == 'Y')
        return false;
    date = CashItemDate(file, record);
    const rt::OrderBytes key = rt::yymmddOrderBytes(std::string_view(date.data(), date.size()));
    return std::memcmp(key.data(), asOfKey.data(), key.size()) <= 0;
}

void CashBalanceBuilder::WriteWorkRecord(long number, const std::string& record) {
    frame::CommonBlock& b = p_.block();
    b.RecordBuffer[CashWorkSlot] = record;
    const int error = rt::dos().files.putRecord(CashWorkSlot, number, record);
    if (error != 0)
        throw frame::RuntimeError(error, "PUT " + std::to_string(CashWorkSlot));
}

void CashBalanceBuilder::NothingToReport() {
    const frame::CommonBlock& b = p_.block();
    for (;;) {
        // Row 25 carries the status line below, so the notice stands in the
        // middle of the screen, where the module shows its other notices.
        p_.PromptInput(NoticeRow, 0, NoRecordsText, 0, {0, 1, 0, 1}, "");
        p_.AlertUser();
        p_.ShowStatusLine(3, "Press <Esc> to return to menu");
        rt::HideCursor();
        if (p_.GetKey() == b.KeyEscape) break;
    }
    p_.ReturnProgram = "KRMENU";
    Leave();
}

void CashBalanceBuilder::CloseInterfaceFiles(frame::Program& program) {
    const frame::CommonBlock& b = program.block();
    for (const CashSourceFile& file : CashSourceFiles) {
        if (file.source == CashSource::Accounts || file.source == CashSource::BankBook) continue;
        const auto slot = static_cast<std::size_t>(file.slot);
        if (InterfaceEnabled(b, file.source) && b.FileState[slot] != frame::SlotFree && b.FileName[slot] == file.fileName)
            program.CloseDataFile(file.slot);
    }
}

void CashBalanceBuilder::Leave() {
    // The interface files, then the work file (the exit's work slot), then
    // the data directory and the chain; the report output stays open. The
    // leave steps find the interface files closed already.
    CloseInterfaceFiles(p_);
    p_.WorkSlot = CashWorkSlot;
    p_.ExitAndChain();
}

}  // namespace kr::reports
