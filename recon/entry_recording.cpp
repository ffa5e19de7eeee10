// F1 and Esc of reconciliation entry: every loaded item replaced by the
// item with its keyed bank amount in one record-manager transaction, and
// leaving with the question when something was typed.
#include "recon/entry_program.h"

#include "frame/file_status.h"
#include "platform/runtime/screen/number_keys.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/value_errors.h"
#include "recon/entry_line.h"
#include "recon/recon_values.h"

namespace kr::recon {
namespace {

std::string lineName(long n) {
    const long page = (n - 1) / EntryLinesPerPage + 1;
    const long line = (n - 1) % EntryLinesPerPage + 1;
    return "Line " + std::to_string(line) + " of page " + std::to_string(page);
}

}  // namespace

// A bank field left as no number (a lone "-" or "."): the cursor goes to it
// and the reason names its page and line; nothing is recorded.
bool ReconEntryProgram::unfinishedBankAmount() {
    pages_.SavePageToWorkFile();
    for (long n = 1; n <= static_cast<long>(lastPage_) * EntryLinesPerPage; ++n) {
        const std::string line = pages_.ReadWorkLine(n);
        if (BankTextIsNumber(line)) continue;
        const int page = static_cast<int>((n - 1) / EntryLinesPerPage) + 1;
        const int at = static_cast<int>((n - 1) % EntryLinesPerPage) + 1;
        if (page != page_) toPage(page);
        toLine(at);
        rt::RefuseInput(std::string(rt::NotANumberText) + " PG " + std::to_string(page) + " LN " + std::to_string(at));
        return true;
    }
    return false;
}

void ReconEntryProgram::process() {
    if (page_ != 1) {
        prog_.AlertUser();
        return;
    }
    if (unfinishedBankAmount()) return;
    pages_.SavePageToWorkFile();
    const bool wasChanged = changed_;
    changed_ = false;
    if (!recordItems()) {
        changed_ = wasChanged;
        // Esc at LOCK ACTIVE: the lines are kept unless the user drops them.
        if (prog_.LockQuestionEscaped()) {
            askAndLeave(true);
            return;
        }
        drawBottomLines();
        showBankField();
        return;
    }
    leave();
}

void ReconEntryProgram::notice(std::string_view text) {
    do {
        prog_.ShowStatusLine(3, text);
        prog_.AlertUser();
    } while (static_cast<unsigned char>(prog_.GetKey()[0]) != rt::key::Enter);
}

// Another station changed or removed an item after the load: the pass is
// rolled back whole and the program leaves.
void ReconEntryProgram::conflict() {
    std::string key(30, ' ');
    prog_.PerformFileOperation(ItemSlot, frame::OpAbortTransaction, key, 0);
    prog_.AlertUser();
    prog_.Message = std::string(frame::ConflictPassAbortedText);
    prog_.ShowStatusLine(prog_.LastStatusMode, prog_.Message);
    while (prog_.GetKey() != b_.KeyEnter) {
    }
    leave();
}

// Deletes the items the load took, each as the load read it; false when an
// item was changed or removed since.
bool ReconEntryProgram::replaceLoadedItems() {
    std::vector<bool> met(loaded_.size(), false);
    bool same = true;
    readAccountItems([&](const std::string& record, const std::string& position) {
        const auto at = loadedAt_.find(position);
        if (at == loadedAt_.end()) return true;  // added since the load: not ours
        if (record.substr(0, loaded_[at->second].record.size()) != loaded_[at->second].record) {
            same = false;
            return false;
        }
        std::string key(30, ' ');
        if (prog_.PerformFileOperation(ItemSlot, OpDelete, key, keyNumber_) != frame::StatusOk) {
            same = false;
            return false;
        }
        met[at->second] = true;
        return true;
    });
    for (bool m : met) same = same && m;
    return same;
}

bool ReconEntryProgram::recordItems() {
    // The records are made first: a bank amount that cannot be stored stops
    // F1 before anything is changed.
    std::vector<std::string> items;
    for (long n = 1; n <= static_cast<long>(lastPage_) * EntryLinesPerPage; ++n) {
        const std::string line = pages_.ReadWorkLine(n);
        if (IsBlankEntryLine(line) || n > static_cast<long>(loaded_.size())) continue;
        const LoadedItem& item = loaded_[static_cast<std::size_t>(n - 1)];
        try {
            items.push_back(RecordedItem(line, item.record, item.bankText, item.bankIsBook));
        } catch (const rt::NumberOverflow&) {
            notice(lineName(n) + ": bank amount too large - nothing recorded - Press <ENTER>");
            return false;
        }
    }

    prog_.ShowStatusLine(1, "");
    prog_.UseReverseColours();
    rt::PrintAt(25, 1, RecordingText);
    prog_.UseNormalColours();

    // Esc at a LOCK ACTIVE question on the way rolls the recording back and
    // comes back here.
    const frame::LockEscapeToCaller escape(prog_);
    std::string key(30, ' ');
    if (prog_.PerformFileOperation(ItemSlot, frame::OpBeginTransaction, key, 0) != frame::StatusOk) return false;
    const auto rollBack = [&] {
        key.assign(30, ' ');
        prog_.PerformFileOperation(ItemSlot, frame::OpAbortTransaction, key, 0);
    };
    if (!replaceLoadedItems()) {
        if (!prog_.LockQuestionEscaped()) conflict();
        rollBack();
        return false;
    }
    for (const std::string& item : items) {
        b_.RecordBuffer[ItemSlot] = item;
        key.assign(30, ' ');
        const int status = prog_.PerformFileOperation(ItemSlot, OpInsert, key, keyNumber_);
        if (status != frame::StatusOk) {
            rollBack();
            if (!prog_.LockQuestionEscaped())
                notice("Item " + item.substr(0, 6) + " refused (status " + std::to_string(status) +
                       ") - nothing recorded - Press <ENTER>");
            return false;
        }
    }
    key.assign(30, ' ');
    prog_.PerformFileOperation(ItemSlot, frame::OpEndTransaction, key, 0);
    return true;
}

void ReconEntryProgram::askAndLeave(bool ask) {
    if (ask && prog_.AskQuestion(EntryAbortQuestion, "N", {"N", "Y"}) == "N") {
        drawBottomLines();
        showBankField();
        return;
    }
    leave();
}

void ReconEntryProgram::leave() {
    prog_.ReturnProgram = "KRMENU";
    prog_.ExitAndChain();
}

}  // namespace kr::recon
