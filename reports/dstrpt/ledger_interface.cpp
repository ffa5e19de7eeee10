// The G/L interface files and transactions of the distribution report.
#include "reports/dstrpt/ledger_interface.h"

#include "frame/file_status.h"
#include "platform/runtime/values/mbf.h"
#include "reports/dstrpt/slot_files.h"

#include <cmath>

namespace kr::reports {
namespace {

// Pads with blanks or cuts, so the result has exactly `width` bytes: "GL" at width 8 gains six
// blanks. The fixed offsets of the records rely on this.
std::string fit(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

}  // namespace

InterfaceOptions ReadInterfaceOptions(frame::Program& p) {
    InterfaceOptions o;
    std::string& buffer = p.block().RecordBuffer[ControlFileSlot];
    std::string key = "GL";
    if (p.PerformFileOperation(ControlFileSlot, OpGetEqual, key, 0) == frame::StatusOk) {
        // Brought to 255 bytes first because substr throws when its offset lies beyond the end. A
        // field that a short record lacks reads as blanks, not as its default.
        const std::string r = fit(buffer, 255);
        o.JournalKey = r.substr(2, 2);
        o.SummaryDetailPosting = r.substr(4, 1);
        o.DirectIntermediatePosting = r.substr(5, 1);
        o.DirectoryPath = r.substr(6, 30);
    }
    key = "R0";
    if (p.PerformFileOperation(ControlFileSlot, OpGetEqual, key, 0) == frame::StatusOk) {
        o.InterfaceToGL = fit(buffer, 255).substr(136, 1);
    }
    return o;
}

std::string LedgerTransactionRecord(const std::string& account, const std::string& journalKey,
                                    const std::string& description, const std::string& mmddyy,
                                    const std::string& reference, double amount) {
    // An amount of 0 or just above it goes to the credit side.
    const double debit = amount > 0.005 ? amount : 0.0;
    // The credit carries no sign: -40 gives debit 0 and credit 40, while 125.50 gives debit 125.50
    // and credit 0.
    const double credit = amount > 0.005 ? 0.0 : std::fabs(amount);
    std::string r = fit(account, 8) + fit(journalKey, 2) + fit(description, 30) + fit(mmddyy, 6) + fit(mmddyy, 6) +
                    fit(reference, 6) + "4";
    // The text part is 8+2+30+6+6+6+1 = 59 bytes; two 8-byte binary doubles bring it to the 75 of
    // LedgerRecordLength.
    r += rt::encodeMbfDouble(debit);
    r += rt::encodeMbfDouble(credit);
    return r;
}

LedgerInterface::LedgerInterface(frame::Program& program, InterfaceOptions options, bool generate)
    : program_(program), options_(std::move(options)), generate_(generate) {}

// Must run before the first transaction: direct_ stays false until GLTRAN is open, and both the
// insert and the close-off branch on it.
void LedgerInterface::OpenGeneralLedgerFiles() {
    if (options_.InterfaceToGL == "Y") program_.OpenDataFile(GlOneSlot, "GLONE", frame::RequestRecordFile);
    if (!generate_) return;
    OpenInGeneralLedgerPath(InterfaceFileSlot, "KRGLTRAN", frame::PlainRandomFile, LedgerRecordLength);
    if (options_.DirectIntermediatePosting == "D") {
        OpenInGeneralLedgerPath(LedgerTransactionSlot, "GLTRAN", frame::RequestRecordFile, LedgerRecordLength);
        direct_ = true;
    }
}

void LedgerInterface::OpenInGeneralLedgerPath(int slot, const std::string& name, int state, int recordLength) {
    if (options_.DirectoryPath.find_first_not_of(' ') == std::string::npos) {
        program_.OpenDataFile(slot, name, state, 0, recordLength);
        return;
    }
    // OpenInDirectory adds its own backslash, so a trailing one is dropped. A path without a drive
    // takes that of the resolved data file: "\GL\CO1\" becomes "D:\GL\CO1" if that file is on D.
    std::string path = frame::Program::TrimText(options_.DirectoryPath);
    if (!path.empty() && path.back() == '\\') path.pop_back();
    if (path.size() < 2 || path[1] != ':') path = program_.ResolveDataFilePath(name).substr(0, 2) + path;
    // Kept so that the next open, and callers of options(), get the finished path.
    options_.DirectoryPath = path;
    OpenInDirectory(program_, slot, name, state, path, recordLength);
}

void LedgerInterface::WriteGeneralLedgerTransaction(const std::string& account, const std::string& mmddyy,
                                                    const std::string& reference, const std::string& description,
                                                    double amount) {
    if (!generate_) return;
    const std::string record =
        LedgerTransactionRecord(account, options_.JournalKey, description, mmddyy, reference, amount);
    ++counter_;
    pending_.push_back(record);
    if (!direct_) return;
    frame::CommonBlock& b = program_.block();
    // The length is the one set when the slot was opened, not necessarily 75.
    b.RecordBuffer[LedgerTransactionSlot] =
        fit(record, static_cast<std::size_t>(b.RecordLength[LedgerTransactionSlot]));
    std::string key(30, ' ');
    // A duplicate leaves the transaction out of GLTRAN; locks and fatal
    // statuses are the wrapper's.
    program_.PerformFileOperation(LedgerTransactionSlot, OpInsert, key, 0);
}

void LedgerInterface::CloseOff() {
    if (!generate_) return;
    long number = 2;
    for (const std::string& record : pending_) PutPlainRecord(program_, InterfaceFileSlot, number++, record);
    pending_.clear();
    // The counter starts at 1, so three transactions leave 4, the number of the last record.
    // Direct mode stores 0 although the records are in KRGLTRAN as well.
    if (direct_) counter_ = 0;
    std::string header;
    // Low byte first: 300 is stored as 44, then 1.
    header += static_cast<char>(counter_ & 0xFF);
    header += static_cast<char>((counter_ >> 8) & 0xFF);
    PutPlainRecord(program_, InterfaceFileSlot, 1, fit(header, LedgerRecordLength));
    // GLONE is opened only when InterfaceToGL is "Y", so this test also keeps an unopened slot
    // from being used.
    if (!(direct_ && options_.InterfaceToGL == "Y")) return;
    std::string key = "R9";
    if (program_.PerformFileOperation(GlOneSlot, OpGetEqual + NoWaitLock, key, 0) != frame::StatusOk) return;
    std::string& r = program_.block().RecordBuffer[GlOneSlot];
    // Offset 15 is the highest one set here, hence 16 bytes. The rest of the record goes back as
    // it was read.
    if (r.size() < 16) r.resize(16, ' ');
    r[5] = 'Y';
    r[15] = 'N';
    key = "R9";
    program_.PerformFileOperation(GlOneSlot, OpUpdate, key, 0);
}

}  // namespace kr::reports
