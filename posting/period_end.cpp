// The period-end run: warnings, the AS OF date, the purge of KRDIST and the
// stamp of "R1", in one transaction.
#include "posting/period_end.h"
#include "platform/recman/operations.h"

#include "frame/file_status.h"
#include "posting/as_of_date.h"

namespace kr::posting {
namespace {

// Deletes the distribution records dated up to an entered AS OF date and writes that date into the
// numbering record. RunPeriodEnd takes the confirmation and the date before it begins the
// transaction, so Esc leaves without touching a file. It then walks KRDIST, deletes as it goes,
// stamps "R1" and commits. A refused step goes through Refuse, which rolls back, shows the reason
// and waits for Enter.
constexpr int DistSlotPe = 4;

}  // namespace

// The rollback notice is empty because Refuse shows the message itself.
PeriodEnd::PeriodEnd(frame::Program& program) : p_(program), pass_(program, {}) {}

PeriodEnd::Outcome PeriodEnd::RunPeriodEnd() {
    frame::CommonBlock& b = p_.block();
    p_.SetProgramTitle(std::string(PeriodEndTitle));
    p_.PromptInput(0, 0, "", 0, {0, 0, 0, 1}, "");
    p_.ShowStatusLine(0, "<Esc> = Return to Menu");
    p_.AlertUser();
    p_.PromptInput(0, 0, PeriodEndWarning, 0, {0, 1, 0, 1}, "");
    p_.PromptInput(14, 0, BackUpWarning, 0, {0, 1, 0, 1}, "");
    // Only a key pressed after the warnings are shown answers them.
    if (p_.GetKey() == b.KeyEscape) return Outcome::Left;

    std::string answer;
    for (;;) {
        p_.PromptInput(0, 0, "", 0, {0, 1, 0, 0}, "");
        p_.PromptInput(0, 0, "", 0, {0, 1, 0, 0}, "");
        p_.ShowStatusLine(3, "Press <Esc> to Return to Menu");
        p_.ClearTypeAheadOnly();
        const frame::PromptAnswer a = p_.PromptInput(14, 0, "Enter 'AS OF' date ", 8, {0, 0, 0, 0}, b.ProcessingDate);
        if (a.key == b.KeyEscape) return Outcome::Left;
        // Two separate checks: 02/30/98 has the right form but is no calendar date, while 2/3/97
        // lacks the two-digit month and day.
        if (ValidateAsOfDate(a.answer) != 0 || !HasAsOfForm(a.answer)) {
            p_.AlertUser();
            continue;
        }
        answer = a.answer;
        break;
    }
    const std::string asOf = AsOfYymmdd(answer);

    pass_.Begin(DistSlotPe);
    std::string key(6, ' ');
    int status = p_.PerformFileOperation(DistSlotPe, recman::kOpGetFirst + recman::kLockBias, key, 0);
    if (status == frame::StatusOk) p_.PromptInput(0, 0, "", 0, {0, 1, 0, 0}, "");
    while (status == frame::StatusOk) {
        const std::string& record = b.RecordBuffer[DistSlotPe];
        const std::string documentNo = record.substr(0, 6);
        p_.Message = "PROCESSING DOCUMENT: " + documentNo;
        ShowPeriodEndProgress();
        // Bytes 46 to 51 hold the date as mmddyy. With an AS OF date of 12/31/99, 123199 is
        // deleted and 010100 is kept, because 00 counts as 2000.
        if (!DatedAfter(record.substr(46, 6), asOf)) {
            status = p_.PerformFileOperation(DistSlotPe, recman::kOpDelete, key, 0);
            if (status != frame::StatusOk) {
                Refuse("DELETE IN KRDIST REFUSED, STATUS " + std::to_string(status) + " - NOTHING WAS PURGED");
                return Outcome::NothingDone;
            }
            ++purged_;
        }
        status = p_.PerformFileOperation(DistSlotPe, recman::kOpGetNext + recman::kLockBias, key, 0);
    }
    // The walk stops at the first status that is not OK, and only end of file means that it
    // reached the last record.
    if (status != frame::StatusEndOfFile) {
        Refuse("READ OF KRDIST REFUSED, STATUS " + std::to_string(status) + " - NOTHING WAS PURGED");
        return Outcome::NothingDone;
    }

    key = "R1";
    status = p_.PerformFileOperation(ControlSlot, recman::kOpGetEqual, key, 0);
    // The deletes are already made by now, so a missing "R1" has to roll them back.
    if (status != frame::StatusOk) {
        Refuse(std::string(MissingR1Text));
        return Outcome::NothingDone;
    }
    std::string& r1 = b.RecordBuffer[ControlSlot];
    // Turns yymmdd back into mmddyy behind the two key characters: 991231 is stored as 123199.
    r1.replace(2, 6, asOf.substr(2, 4) + asOf.substr(0, 2));
    key = "R1";
    status = p_.PerformFileOperation(ControlSlot, recman::kOpUpdate, key, 0);
    if (status != frame::StatusOk) {
        Refuse("UPDATE OF \"R1\" REFUSED, STATUS " + std::to_string(status) + " - NOTHING WAS PURGED");
        return Outcome::NothingDone;
    }
    // A refused Commit has already closed the pass, so the Abort inside Refuse returns at once.
    if (!pass_.Commit()) {
        Refuse("PERIOD END NOT COMPLETED - NOTHING WAS PURGED");
        return Outcome::NothingDone;
    }
    return Outcome::Done;
}

void PeriodEnd::ShowPeriodEndProgress() {
    p_.PositionCursor(14, 1);
    p_.ShowMessageText(p_.BlankToLineEnd());
    p_.PromptInput(14, 0, p_.Message, 8, {0, 1, 0, 1}, "");
    p_.ShowStatusLine(1, p_.Message);
}

void PeriodEnd::Refuse(const std::string& message) {
    // Rolls back before waiting for a key, so the transaction is not held open while the message
    // stands.
    pass_.Abort();
    p_.AlertUser();
    p_.PositionCursor(14, 1);
    p_.ShowMessageText(p_.BlankToLineEnd());
    p_.PromptInput(14, 0, message, 0, {0, 1, 0, 1}, "");
    p_.ShowStatusLine(3, "Press <ENTER> to return to menu");
    while (p_.GetKey() != p_.block().KeyEnter) {
    }
}

}  // namespace kr::posting
