// The interface posting run: choice of systems, AS OF date, the posting of
// each system's items, the "R0" stamp and the final status screen.
#include "posting/interface_posting.h"
#include "platform/recman/operations.h"

#include "frame/file_status.h"
#include "frame/numeric_helpers.h"
#include "posting/as_of_date.h"
#include "posting/popup_list.h"
#include "platform/runtime/values/print_picture.h"

namespace kr::posting {
namespace {

// Moves interface items into the bank book under one pass. PostOtherSystems asks for systems and
// date, begins the pass, lets PostSystem move each chosen system's items, stamps "R0" and commits.
// Records travel through the common block's RecordBuffer, one buffer per file slot, which file
// operations read and fill. Each NothingPosted result follows a call to Refuse, which aborts the
// pass. posted_ carries the counts to the final screen.
constexpr int ReconSlotIp = 1;
constexpr int ControlSlotIp = 13;

// The index follows the order of SourceSystemFiles; change both together.
const std::string& switchOf(const frame::CommonBlock& b, std::size_t i) {
    return i == 0 ? b.ARInterface : i == 1 ? b.APInterface : b.PRInterface;
}

}  // namespace

// The order is shared with the pop-up list, switchOf, selected_ and posted_: list item 1 is index
// 0. The last number is the length of the document number, which is also where the date starts in
// the interface record.
const std::array<SourceSystemFile, 3> SourceSystemFiles = {{
    {"ACCOUNTS RECEIVABLE", "ACCOUNTS RECEIVABLE", " POSTING A/R ", "ARKR", 16, '3', 5},
    {"ACCOUNTS PAYABLE", "ACCOUNTS PAYABLE", " POSTING A/P ", "APKR", 17, '1', 6},
    {"PAYROLL", "PAYROLL", " POSTING P/R ", "PRKR", 18, '2', 6},
}};

// Builds the 75-character bank-book item by fixed positions. Each replacement is as long as the
// text it replaces, so later offsets hold. A five-character number gets a leading zero: "12345"
// becomes "012345" and its date is read from offset 5 instead of 6. The input must reach at least
// offset d + 52, or a short piece would shift what follows.
std::string BankBookItemFromInterface(const SourceSystemFile& s, const std::string& in) {
    std::string r(75, ' ');
    const std::size_t d = static_cast<std::size_t>(s.documentLength);  // date follows the number
    if (s.documentLength == 5)
        r.replace(0, 6, "0" + in.substr(0, 5));
    else
        r.replace(0, 6, in.substr(0, 6));
    r[6] = s.systemId;
    r.replace(7, 6, in.substr(d, 6));
    r.replace(13, 8, in.substr(d + 6, 8));
    r.replace(21, 30, in.substr(d + 14, 30));
    r.replace(51, 8, in.substr(d + 44, 8));
    r.replace(59, 8, std::string(8, '\0'));
    r[67] = 'N';
    return r;
}

InterfacePosting::InterfacePosting(frame::Program& program) : p_(program), pass_(program, {}) {}

InterfacePosting::Outcome InterfacePosting::PostOtherSystems() {
    frame::CommonBlock& b = p_.block();
    p_.SetProgramTitle(std::string(InterfacePostingTitle));
    const std::vector<std::string> items = {"ACCOUNTS RECEIVABLE", "ACCOUNTS PAYABLE", "PAYROLL", "ALL SYSTEMS"};

    int choice = 0;
    std::string answer;
    // Escape at the date prompt returns to the system list, and escape at the list leaves before
    // any file is touched.
    for (bool dated = false; !dated;) {
        p_.PromptInput(0, 0, "", 0, {0, 0, 0, 1}, "");
        const PopupChoice c = SelectFromPopupList(p_, items, 30, "SELECT SYSTEM(S) TO POST:", 1, true);
        if (c.escaped) return Outcome::Left;
        choice = c.item;
        for (;;) {
            p_.UseNormalColours();
            const frame::PromptAnswer a =
                p_.PromptInput(19, 0, "Enter 'AS OF' date (MM/DD/YY): ", 8, {0, 0, 0, 0}, b.ProcessingDate);
            if (a.key == b.KeyEscape || a.answer == b.KeyEscape) break;
            // The form is checked besides the calendar because AsOfYymmdd cuts at fixed positions.
            if (ValidateAsOfDate(a.answer) != 0 || !HasAsOfForm(a.answer)) {
                p_.AlertUser();
                continue;
            }
            answer = a.answer;
            dated = true;
            break;
        }
    }
    // "12/31/99" becomes "991231".
    const std::string asOf = AsOfYymmdd(answer);
    // Choice 4 selects all three systems; choice 2 selects index 1 alone.
    for (std::size_t i = 0; i < 3; ++i) selected_[i] = choice == 4 || choice == static_cast<int>(i) + 1;

    // Begun before the first file operation, so postings and stamp are committed or aborted
    // together.
    pass_.Begin(ReconSlotIp);
    // The switches are the options record's: without an "R0" every switch
    // is off, nothing is posted and there is no record to stamp.
    std::string key = "R0";
    const bool haveOptions = p_.PerformFileOperation(ControlSlotIp, recman::kOpGetEqual, key, 0) == frame::StatusOk;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!haveOptions || !selected_[i] || switchOf(b, i) != "Y") continue;
        if (!PostSystem(i, asOf)) return Outcome::NothingPosted;
    }

    bool stamped = false;
    if (haveOptions) {
        key = "R0";
        // Read again, this time with a lock, so that the update changes six bytes of the record as
        // it stands now.
        int status = p_.PerformFileOperation(ControlSlotIp, recman::kOpGetEqual + recman::kLockBias, key, 0);
        if (status == frame::StatusOk) {
            // Turns YYMMDD back into MMDDYY: "991231" is stored as "123199".
            b.RecordBuffer[ControlSlotIp].replace(137, 6, asOf.substr(2, 4) + asOf.substr(0, 2));
            key = "R0";
            status = p_.PerformFileOperation(ControlSlotIp, recman::kOpUpdate, key, 0);
            if (status != frame::StatusOk) {
                Refuse("UPDATE OF \"R0\" REFUSED, STATUS " + std::to_string(status) + " - NOTHING WAS POSTED");
                return Outcome::NothingPosted;
            }
            stamped = true;
        }
    }
    if (!pass_.Commit()) {
        Refuse("POSTING NOT COMPLETED - NOTHING WAS POSTED");
        return Outcome::NothingPosted;
    }
    // Set after the commit, so a refused run leaves the date in memory as it was.
    if (stamped) b.LastInterfaceDate = asOf.substr(2, 4) + asOf.substr(0, 2);

    for (;;) {
        ShowFinalStatus();
        if (p_.GetKey() == b.KeyEnter) break;
        p_.AlertUser();
    }
    return Outcome::Posted;
}

// Walks the interface file in key order with locked reads, and moves each item not dated after the
// AS OF date. On false, Refuse has already aborted the pass and shown the reason, so the caller
// just returns.
bool InterfacePosting::PostSystem(std::size_t i, const std::string& asOf) {
    frame::CommonBlock& b = p_.block();
    const SourceSystemFile& s = SourceSystemFiles[i];
    // A run that ended on an error may have left the file open on its slot.
    const auto f = static_cast<std::size_t>(s.slot);
    // A different file left on the slot is closed first; the right one, if still open, is reused.
    if (!b.FileDirectory[f].empty() && b.FileName[f] != s.fileName) p_.CloseDataFile(s.slot);
    if (b.FileDirectory[f].empty()) p_.OpenDataFile(s.slot, s.fileName, frame::RequestRecordFile, 0, 60);
    ShowCentredStatus(s.postingText);

    const std::size_t dateAt = static_cast<std::size_t>(s.documentLength);
    std::string key(6, ' ');
    int status = p_.PerformFileOperation(s.slot, recman::kOpGetFirst + recman::kLockBias, key, 0);
    while (status == frame::StatusOk) {
        // `key` is reused for the bank-book insert, so the interface key is kept to restore it
        // before the delete and the next read.
        const std::string kept = key;
        const std::string record = b.RecordBuffer[static_cast<std::size_t>(s.slot)];
        // Later items stay in the file for another run: with AS OF 12/31/99 an item of 12/31/99 is
        // posted and one of 01/05/00 is not.
        if (!DatedAfter(record.substr(dateAt, 6), asOf)) {
            // The bank-book item first: the interface record goes only once
            // its item is written.
            b.RecordBuffer[ReconSlotIp] = BankBookItemFromInterface(s, record);
            // Fits the 75 characters to the slot's record length, filling with blanks where that
            // is longer.
            b.RecordBuffer[ReconSlotIp].resize(static_cast<std::size_t>(b.RecordLength[ReconSlotIp]), ' ');
            key = b.RecordBuffer[ReconSlotIp].substr(0, 6);
            status = p_.PerformFileOperation(ReconSlotIp, recman::kOpInsert, key, 0);
            if (status != frame::StatusOk) {
                Refuse("WRITE TO KRRECON REFUSED, STATUS " + std::to_string(status) + " - NOTHING WAS POSTED");
                return false;
            }
            key = kept;
            status = p_.PerformFileOperation(s.slot, recman::kOpDelete, key, 0);
            if (status != frame::StatusOk) {
                Refuse("DELETE IN " + std::string(s.fileName) + " REFUSED, STATUS " + std::to_string(status) +
                       " - NOTHING WAS POSTED");
                return false;
            }
            // Counted once both the insert and the delete have succeeded.
            ++posted_[i];
        }
        key = kept;
        status = p_.PerformFileOperation(s.slot, recman::kOpGetNext + recman::kLockBias, key, 0);
    }
    // End of file is the one normal way out of the loop; another status means items may remain
    // unread, so the whole run is refused.
    if (status != frame::StatusEndOfFile) {
        Refuse("READ OF " + std::string(s.fileName) + " REFUSED, STATUS " + std::to_string(status) +
               " - NOTHING WAS POSTED");
        return false;
    }
    return true;
}

void InterfacePosting::ShowCentredStatus(std::string_view message) {
    p_.UseNormalColours();
    p_.PositionCursor(25, 1);
    p_.ShowMessageText(std::string(20, ' '));
    // Row 12 is blanked first, or the ends of a longer earlier message would show beside this one.
    p_.PositionCursor(12, 1);
    p_.ShowMessageText(std::string(79, ' '));
    p_.UseReverseColours();
    p_.PositionCursor(12, frame::CentreColumn(80, message));
    p_.ShowMessageText(message);
    p_.UseNormalColours();
}

void InterfacePosting::ShowFinalStatus() {
    p_.SetProgramTitle(std::string(FinalStatusTitle));
    p_.PromptInput(0, 0, "", 0, {0, 0, 0, 1}, "");
    // As wide as the 46-character heading it frames.
    const std::string rule(46, '\xC4');
    p_.UseHighlightColours();
    p_.PositionCursor(10, 15);
    p_.ShowMessageText(rule);
    p_.UseReverseColours();
    p_.PositionCursor(11, 15);
    p_.ShowMessageText("     SYSTEM           NO. OF RECORDS POSTED   ");
    p_.UseHighlightColours();
    p_.PositionCursor(12, 15);
    p_.ShowMessageText(rule);
    p_.UseNormalColours();
    for (std::size_t i = 0; i < 3; ++i) {
        // Gives rows 14, 16 and 18.
        const int row = 14 + 2 * static_cast<int>(i);
        p_.PositionCursor(row, 15);
        p_.ShowMessageText(SourceSystemFiles[i].statusName);
        p_.PositionCursor(row, 55);
        p_.ShowMessageText(rt::printUsing("##,###", {static_cast<double>(posted_[i])}));
    }
    p_.ShowStatusLine(3, "Press <ENTER> to return to menu");
}

void InterfacePosting::Refuse(const std::string& message) {
    // Aborted before the wait for a key, so the pass does not stay open while the message is on
    // the screen.
    pass_.Abort();
    p_.AlertUser();
    p_.UseNormalColours();
    p_.PositionCursor(14, 1);
    p_.ShowMessageText(p_.BlankToLineEnd());
    p_.PromptInput(14, 0, message, 0, {0, 1, 0, 1}, "");
    p_.ShowStatusLine(3, "Press <ENTER> to return to menu");
    while (p_.GetKey() != p_.block().KeyEnter) {
    }
}

}  // namespace kr::posting
