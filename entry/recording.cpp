// F1 and Esc: the checks of the batch, its recording into KRTRAN with the
// next document number in one record-manager transaction (in correction mode
// after the deletion of the loaded transactions, then on to report
// selection), and leaving the program with its question.
#include "entry/entry_program.h"
#include "platform/recman/operations.h"

#include "frame/file_status.h"
#include "maint/records/control_records.h"
#include "platform/runtime/screen/number_keys.h"
#include "platform/runtime/screen/screen.h"

#include <algorithm>
#include <string>

namespace kr::entry {

namespace {


std::string lineName(int page, int line) {
    return "Line " + std::to_string(line) + " of page " + std::to_string(page);
}

}  // namespace

void EntryProgram::waitForEnterNotice(std::string_view text) {
    do {
        prog_.ShowStatusLine(3, text);
        prog_.AlertUser();
    } while (static_cast<unsigned char>(prog_.GetKey()[0]) != rt::key::Enter);
    drawBottomLines();
    offset_ = 1;
    showCurrentFieldEdited();
}

// True when F1 is refused: a line showing both a debit and a credit (only one
// of them could be recorded), or, with forced balancing, totals that differ.
bool EntryProgram::batchRefusal() {
    for (int p = 1; p <= lastPage_; ++p) {
        for (int i = 1; i <= LinesPerPage; ++i) {
            const std::string l = p == page_ ? lines_[static_cast<std::size_t>(i - 1)]
                                             : pages_.ReadWorkLine(static_cast<long>(p - 1) * LinesPerPage + i);
            const long n = static_cast<long>(p - 1) * LinesPerPage + i;
            if ((!IsUnrecordedLine(l) || isLoadedLineUnchanged(n, l)) && CarriesBothAmounts(l)) {
                waitForEnterNotice(lineName(p, i) + " has a debit and a credit - Press <ENTER> to continue");
                return true;
            }
        }
    }
    if (mode_ == 0 && forcedBalancing_ == 'Y' && !totals_.balanced()) {
        waitForEnterNotice(NotBalancedText);
        return true;
    }
    return false;
}

// True when F1 is refused for a line it would record: its date is not a date
// of the calendar or an amount is not a number. The cursor goes to the field
// (the month of a date) and row 23 names it with the page and line; no look-up
// is made again and nothing of the line is changed.
bool EntryProgram::lineRefusal() {
    for (int p = 1; p <= lastPage_; ++p) {
        for (int i = 1; i <= LinesPerPage; ++i) {
            const long n = static_cast<long>(p - 1) * LinesPerPage + i;
            const std::string l = p == page_ ? lines_[static_cast<std::size_t>(i - 1)] : pages_.ReadWorkLine(n);
            if (IsUnrecordedLine(l) || isLoadedLineUnchanged(n, l)) continue;
            const LineFault fault = FaultOf(l);
            if (fault == LineFault::None) continue;
            leaveField();
            if (p != page_) changePage(p);
            line_ = i;
            field_ = fault == LineFault::Date ? 2 : fault == LineFault::Debit ? 9 : 10;
            leftByArrow_ = true;
            enterField();
            enterPending_ = false;
            const std::string where = " PG " + std::to_string(p) + " LN " + std::to_string(i);
            rt::RefuseInput(std::string(fault == LineFault::Date ? rt::InvalidDateText : rt::NotANumberText) + where);
            return true;
        }
    }
    return false;
}

void EntryProgram::process() {
    if (page_ != 1) {
        prog_.AlertUser();
        return;
    }
    amountPending_ = false;
    refreshTotals();
    showTotals();
    if (lineRefusal()) return;
    if (batchRefusal()) return;
    pages_.SavePageToWorkFile();
    const bool wasChanged = changed_;
    changed_ = false;
    if (!recordBatch()) {
        changed_ = wasChanged;
        // Esc at LOCK ACTIVE: the batch is kept unless the user drops it.
        if (prog_.LockQuestionEscaped()) leaveProgram(true);
        return;
    }
    if (mode_ == 1) {
        prog_.ReturnProgram = "KRRPTMNT";
        prog_.ExitAndChain();
    }
    newBatch();
}

// Every line of the batch and the next document number go in, or nothing
// does: an insert that is refused aborts the recording with a message naming
// the line, and the batch stays as it was on the screen and in the work file.
// In correction mode the loaded transactions are deleted first, in the same
// transaction; one changed or removed at another station since the load
// stops the recording in the same way, with nothing deleted.
bool EntryProgram::recordBatch() {
    prog_.ShowStatusLine(1, "");
    prog_.UseReverseColours();
    rt::PrintAt(25, 1, "RECORDING SESSION");
    prog_.UseNormalColours();

    // Esc at a LOCK ACTIVE question on the way rolls the recording back and
    // comes back here.
    const frame::LockEscapeToCaller escape(prog_);
    std::string key(30, ' ');
    if (prog_.PerformFileOperation(TransactionSlot, frame::OpBeginTransaction, key, 0) != frame::StatusOk) return false;
    const auto rollBack = [&] {
        key.assign(30, ' ');
        prog_.PerformFileOperation(TransactionSlot, frame::OpAbortTransaction, key, 0);
    };
    if (mode_ == 1 && !deleteLoadedSelection()) {
        rollBack();
        if (!prog_.LockQuestionEscaped()) waitForEnterNotice(frame::ConflictPassAbortedText);
        return false;
    }
    for (int p = 1; p <= lastPage_; ++p) {
        for (int i = 1; i <= LinesPerPage; ++i) {
            const long n = static_cast<long>(p - 1) * LinesPerPage + i;
            const std::string l = pages_.ReadWorkLine(n);
            // A loaded transaction left as it was is written again even when
            // its first characters are blank.
            if (IsUnrecordedLine(l) && !isLoadedLineUnchanged(n, l)) continue;
            b_.RecordBuffer[TransactionSlot] = recordOfLine(n, l);
            key.assign(30, ' ');
            const int status = prog_.PerformFileOperation(TransactionSlot, recman::kOpInsert, key, 0);
            if (status != frame::StatusOk) {
                rollBack();
                if (!prog_.LockQuestionEscaped())
                    waitForEnterNotice(lineName(p, i) + " refused (status " + std::to_string(status) +
                                       ") - nothing recorded - Press <ENTER>");
                return false;
            }
        }
    }
    key = "R1";
    const int numberingRead = prog_.PerformFileOperation(ControlSlot, recman::kOpGetEqual + recman::kLockBias, key, 0);
    if (prog_.LockQuestionEscaped()) {
        rollBack();
        return false;
    }
    if (numberingRead == frame::StatusOk) {
        records::NumberingRecord numbering(b_.RecordBuffer[ControlSlot]);
        numbering.setNextDocumentNo(nextDocumentNo(numbering.nextDocumentNo()));
        seenNextDocumentNo_ = numbering.nextDocumentNo();
        b_.RecordBuffer[ControlSlot] = numbering.bytes();
        prog_.PerformFileOperation(ControlSlot, recman::kOpUpdate, key, 0);
    }
    key.assign(30, ' ');
    prog_.PerformFileOperation(TransactionSlot, frame::OpEndTransaction, key, 0);
    return true;
}

// The next document number to store, from the one "R1" holds now (read
// under its lock). Unchanged since this program last saw it: the last number
// + 1, also when a lower number typed makes it smaller. Moved on by another
// station: never below what that station stored, so no number already
// recorded is handed out again by a program started later; this program's
// own numbering then goes on from there too, else its next F1 would move the
// number back.
double EntryProgram::nextDocumentNo(double stored) {
    if (stored == seenNextDocumentNo_) return lastDocumentNo_ + 1;
    lastDocumentNo_ = std::max(lastDocumentNo_, stored - 1);
    return lastDocumentNo_ + 1;
}

void EntryProgram::leaveProgram(bool ask) {
    if (ask && prog_.AskQuestion(AbortQuestion, "N", {"N", "Y"}) == "N") {
        drawBottomLines();
        showCurrentFieldEdited();
        return;
    }
    prog_.ReturnProgram = "KRMENU";
    prog_.ExitAndChain();
}

}  // namespace kr::entry
