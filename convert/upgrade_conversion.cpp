// The upgrade conversion: the distribution file through the conversion work
// file and a fresh copy of its template, then the control records, all in
// one transaction begun before the first read.
#include "convert/upgrade_conversion.h"

#include "convert/conversion_screen.h"
#include "convert/reinitialise_data_file.h"
#include "frame/file_status.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/mbf.h"
#include "platform/recman/operations.h"

#include <cmath>

namespace kr::convert {
namespace {

// Brings a company's files to the new record layouts inside one transaction held on the control
// slot. RunUpgradeConversion begins it, converts the distribution file and then the control
// records, and ends it before reporting success. Distribution records go out to a numbered work
// file, the data file is replaced by an empty one, and the records come back widened through
// ConvertedDistribution. Control records are read, changed and written in the control slot's
// shared buffer. A refused write goes to Refused, which aborts the transaction and does not
// return.
constexpr int OpInsert = recman::kOpInsert, OpUpdate = recman::kOpUpdate, OpGetEqual = recman::kOpGetEqual,
              OpGetNext = recman::kOpGetNext, OpGetFirst = recman::kOpGetFirst, LockBias = recman::kLockBias;

// Keeps a column for the sign: 5 becomes " 5" and -5 stays "-5", so a status reads "Status= 5".
std::string numberText(long n) { return (n < 0 ? "" : " ") + std::to_string(n); }

}  // namespace

// Opens a gap of 30 blanks after the first 8 bytes and moves the other 22 behind it. With a record
// length of 65 that gives 8 + 30 + 22 = 60 bytes and 5 blanks at the end. Shorter input is padded
// to 30 first, because substr throws when it starts past the end.
std::string ConvertedDistribution(std::string_view earlier, int recordLength) {
    std::string old(earlier);
    if (old.size() < 30) old.resize(30, ' ');
    std::string r = old.substr(0, 8) + std::string(30, ' ') + old.substr(8, 22);
    r.resize(static_cast<std::size_t>(recordLength), ' ');
    return r;
}

// The record alone cannot say which layout it has: "GLKRDD" followed by a
// path is a new record (detail posting, direct) and an earlier one (direct,
// a path beginning with "D") alike. It is shifted whenever the mark in "R0"
// is missing; the mark is written in the same transaction, so only a mark
// lost afterwards (an earlier "R0" put back over a converted company) has it
// shifted twice.
std::string ConvertedLedgerInterface(std::string_view earlier) {
    std::string old(earlier);
    if (old.size() < 255) old.resize(255, ' ');
    std::string r = old.substr(0, 4) + "D" + old.substr(4, 32);
    r.resize(255, ' ');
    return r;
}

void UpgradeConversion::RunUpgradeConversion() {
    program_.SetProgramTitle(std::string(ConversionTitle));
    program_.Message = "CONVERSION IN PROGRESS";
    ClearConversionArea(program_);

    // One transaction over the company's files, held on the control file's
    // slot, which stays open throughout.
    std::string key(30, ' ');
    program_.PerformFileOperation(ControlSlot, frame::OpBeginTransaction, key, 0);
    ConvertDistributionFile();
    ConvertNameAndOptions();
    key = std::string(30, ' ');
    program_.SetQuietFlag();
    const int status = program_.PerformFileOperation(ControlSlot, frame::OpEndTransaction, key, 0);
    if (status != frame::StatusOk) Refused("the conversion could not be kept", status);

    program_.PromptInput(13, 0, "CONVERSION COMPLETED SUCCESSFULLY", 0, {0, 0, 1, 0}, "");
    AlertAndLeaveAtEscape("<Esc>=Proceed to Menu");
}

void UpgradeConversion::AlertAndLeaveAtEscape(std::string_view legend) {
    program_.ShowStatusLine(3, legend);
    program_.PositionCursor(20, 20);
    rt::HideCursor();
    program_.AlertUser();
    const std::string escape = program_.block().KeyEscape;
    while (program_.GetKey() != escape) {
    }
    frame::ExitSteps steps;
    steps.closeAllSlots = true;
    program_.ExitAndChain(steps);
}

void UpgradeConversion::ShowConversionMessages(std::string_view message) {
    program_.ShowStatusLine(1, program_.Message);
    program_.PositionCursor(25, 1);
    program_.UseReverseColours();
    program_.ShowMessageText("CONVERSION IN PROGRESS");
    program_.UseNormalColours();
    program_.PositionCursor(13, 1);
    program_.ShowMessageText(program_.BlankToLineEnd());
    program_.PromptInput(13, 0, message, 0, {0, 0, 1, 0}, "");
}

void UpgradeConversion::Refused(std::string_view what, int status) {
    std::string key(30, ' ');
    program_.SetQuietFlag();
    program_.PerformFileOperation(ControlSlot, frame::OpAbortTransaction, key, 0);
    ShowConversionFailure(program_, "CONVERSION NOT DONE - " + std::string(what) + " (Status=" + numberText(status) +
                                        "), nothing changed");
    AlertAndLeaveAtEscape("<Esc>=Return to Menu");
}

long UpgradeConversion::CopyToConversionFile() {
    frame::CommonBlock& b = program_.block();
    program_.OpenDataFile(ConversionWorkSlot, ConversionWorkFile, frame::PlainRandomFile, 0,
                          b.RecordLength[DistributionSlot]);
    ShowConversionMessages("CONVERTING DISTRIBUTION FILE");
    long n = 0;
    std::string key(30, ' ');
    int status = program_.PerformFileOperation(DistributionSlot, OpGetFirst, key, 0);
    while (status == frame::StatusOk) {
        ++n;
        const std::string record = b.RecordBuffer[DistributionSlot];
        program_.runStep("writing the conversion work file", [&] {
            const int error = rt::dos().files.putRecord(ConversionWorkSlot, n, record);
            if (error != 0) throw frame::RuntimeError(error, "PUT #14");
        });
        status = program_.PerformFileOperation(DistributionSlot, OpGetNext, key, 0);
    }
    ReinitialiseDataFile(program_, DistributionSlot, true, frame::RequestRecordFile);
    return n;
}

void UpgradeConversion::ConvertDistributionFile() {
    frame::CommonBlock& b = program_.block();
    if (b.RecordLength[DistributionSlot] >= 65) return;
    const long n = CopyToConversionFile();
    program_.PositionCursor(25, 1);
    program_.UseReverseColours();
    program_.ShowMessageText("CONVERSION IN PROGRESS");
    program_.UseNormalColours();
    for (long i = 1; i <= n; ++i) {
        std::string earlier;
        program_.runStep("reading the conversion work file", [&] {
            const int error = rt::dos().files.getRecord(ConversionWorkSlot, i, earlier);
            if (error != 0) throw frame::RuntimeError(error, "GET #14");
        });
        b.RecordBuffer[DistributionSlot] = ConvertedDistribution(earlier, b.RecordLength[DistributionSlot]);
        program_.PromptInput(15, 0, "   Record:" + numberText(i) + " of" + numberText(n) + "   ", 0, {0, 0, 1, 0}, "");
        std::string key(30, ' ');
        const int status = program_.PerformFileOperation(DistributionSlot, OpInsert, key, 0);
        // A converted record the record manager refuses would be lost.
        if (status != frame::StatusOk) Refused("a distribution record was refused", status);
    }
    program_.CloseDataFile(ConversionWorkSlot);
}

// Fills the control slot's buffer, which the caller then changes in place. False stands for every
// status other than OK, and the callers take it as no record.
bool UpgradeConversion::ReadControlRecord(std::string_view id) {
    frame::CommonBlock& b = program_.block();
    std::string key(id);
    b.RecordBuffer[ControlSlot] = std::string(255, ' ');
    return program_.PerformFileOperation(ControlSlot, OpGetEqual + LockBias, key, 0) == frame::StatusOk;
}

// Takes the key from the first two bytes of the buffer, so the id must be in place before the
// call. `found` must be the result of the ReadControlRecord just made, as it decides between
// update and insert.
void UpgradeConversion::WriteControlRecord(bool found) {
    std::string key(program_.block().RecordBuffer[ControlSlot].substr(0, 2));
    const int status = program_.PerformFileOperation(ControlSlot, found ? OpUpdate : OpInsert, key, 0);
    if (status != frame::StatusOk) Refused("a control record was refused", status);
}

void UpgradeConversion::ConvertNameAndOptions() {
    frame::CommonBlock& b = program_.block();
    // A reference to the buffer, not a copy: ReadControlRecord fills it and WriteControlRecord
    // stores what is assigned here.
    std::string& r = b.RecordBuffer[ControlSlot];
    ShowConversionMessages("CONVERTING NAME & OPTIONS FILE");

    // Without a "GL" record nothing is written, whereas "R1" and "R0" are created when they are
    // not found.
    if (ReadControlRecord("GL")) {
        r = ConvertedLedgerInterface(r);
        WriteControlRecord(true);
    }

    bool found = ReadControlRecord("R1");
    if (!found) r = "R1" + std::string(253, ' ');
    // Guarantees that the fixed offsets below lie inside the record.
    r.resize(255, ' ');
    r.replace(2, 6, "010180");
    const std::string next = r.substr(8, 4);
    // A next number that is blank or practically zero becomes 1; a stored 7 stays 7.
    if (next == "    " || std::fabs(rt::decodeMbfSingle(next)) < 0.005) r.replace(8, 4, rt::encodeMbfSingle(1));
    WriteControlRecord(found);

    // The mark goes last: a run that ends before it leaves it unset.
    found = ReadControlRecord("R0");
    if (!found) r = "R0" + std::string(253, ' ');
    r.resize(255, ' ');
    r[254] = '1';
    WriteControlRecord(found);
}

}  // namespace kr::convert
