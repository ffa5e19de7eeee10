// The record-manager wrapper: key padding, the call, and the handling of
// every status (locks retried and asked about, update conflicts, a lost
// server, fatal errors).
#include "frame/file_status.h"
#include "frame/program.h"

#include <cstdlib>
#include <utility>

namespace kr::frame {

int Program::PerformFileOperation(int slot, int op, std::string& key, int keyNumber) {
    if (key.size() < 30) key.append(30 - key.size(), ' ');
    int retryCount = 0;
    // The quiet flag covers this one call, its lock retries included.
    const bool quiet = std::exchange(quiet_, false);
    if (op % 100 == OpEndTransaction) FlushPlainFiles();
    for (;;) {
        // RetryFileOperation: the same call, the key as it stands.
        const int status = hooks_.recordManager(op, key, keyNumber,
                                                block_.RecordBuffer[static_cast<std::size_t>(slot)], slot);
        TrackTransaction(slot, op, status);
        const int baseOp = op % 100;
        if (status == StatusFileNotOpen && (baseOp == OpClose || baseOp == OpUnlock)) return status;
        if (quiet) {
            if (status != StatusUpdateConflict && status != StatusRecordInUse && status != StatusFileInUse &&
                status != StatusServerLost)
                return status;
        }
        switch (ClassifyFileStatus(op, status)) {
        case StatusKind::ReturnToCaller:
            return status;
        case StatusKind::LockWait:
            if (HandleLockWait(retryCount)) continue;
            return status;
        case StatusKind::UpdateConflict:
            UpdateConflictNotice();
            return StatusOk;
        case StatusKind::ServerLost:
            ServerLost();
        case StatusKind::Fatal:
            AbortOnRecordManagerError(slot, op, keyNumber, key, status);
        }
    }
}

// Transactions are begun, ended and aborted on a slot and cover the files of
// its directory; the frame remembers the open ones so that every way out of
// the program can roll them back.
void Program::TrackTransaction(int slot, int op, int status) {
    if (status != StatusOk) return;
    const std::string& dir = block_.FileDirectory[static_cast<std::size_t>(slot)];
    switch (op % 100) {
    case OpBeginTransaction: openTransactions_[dir] = slot; break;
    case OpEndTransaction:
    case OpAbortTransaction: openTransactions_.erase(dir); break;
    default: break;
    }
}

bool Program::TransactionOpen() { return !openTransactions_.empty(); }

void Program::AbortOpenTransaction() {
    const auto open = std::move(openTransactions_);
    openTransactions_.clear();
    for (const auto& entry : open) {
        std::string key(30, ' ');
        std::string data;
        hooks_.recordManager(OpAbortTransaction, key, 0, data, entry.second);
    }
}

// True when the operation is to be tried again; false when the user pressed
// Esc and the caller takes the status back.
bool Program::HandleLockWait(int& retryCount) {
    runtimePause(block_.LockWaitCount);
    ++retryCount;
    if (retryCount <= block_.LockRetryLimit) return true;

    AlertUser();
    Message = std::string(LockActiveText);
    ShowStatusLine(LastStatusMode, Message);
    for (;;) {
        const std::string k = GetKey();
        if (k == block_.KeyEscape) {
            if (!lockEscapeToCaller_) ExitAndChain();
            lockEscaped_ = true;
            ShowStatusLine(1, "");
            return false;
        }
        if (k == block_.KeyEnter) break;
    }
    // Enter always tries the operation again before new automatic retries, so
    // that Retry means retry also when no automatic retries are configured.
    retryCount = 0;
    ShowStatusLine(1, Message);
    runtimePause(block_.LockWaitCount);
    return true;
}

void Program::UpdateConflictNotice() {
    if (TransactionOpen()) {
        // A batch pass must not go on as if the refused change had been made:
        // the pass is rolled back whole and the program leaves.
        AbortOpenTransaction();
        AlertUser();
        Message = std::string(ConflictPassAbortedText);
        ShowStatusLine(LastStatusMode, Message);
        while (GetKey() != block_.KeyEnter) {
        }
        ExitAndChain();
    }
    AlertUser();
    Message = std::string(UpdateConflictText);
    ShowStatusLine(LastStatusMode, Message);
    while (GetKey() != block_.KeyEnter) {
    }
}

void Program::ServerLost() {
    // The message stands on row 24, so that the status line of row 25 does
    // not wipe it out before it is read.
    PromptInput(24, 1, ServerLostText, 0, {0, 1, 0, 1}, "");
    ShowStatusLine(1, ReturnToDosText);
    AlertUser();
    while (GetKey() != block_.KeyEscape) {
    }
    AbortOpenTransaction();
    hooks_.endProcess(1);
    std::abort();
}

void Program::AbortOnRecordManagerError(int slot, int op, int keyNumber, const std::string& key, int status) {
    const std::string detail =
        status >= 0 && status <= 100 ? block_.StatusText[static_cast<std::size_t>(status)] : std::string();
    ShowFileErrorWindow(slot, op, keyNumber, key, block_.FileName[static_cast<std::size_t>(slot)], detail, status);
    ExitAndChain();
}

}  // namespace kr::frame
