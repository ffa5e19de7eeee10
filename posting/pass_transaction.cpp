// The pass transaction: begin, end and abort through the record-manager
// wrapper, and the watch on every abort the frame makes on its way out.
#include "posting/pass_transaction.h"

#include "frame/file_status.h"

#include <string>
#include <utility>

namespace kr::posting {

PassTransaction::PassTransaction(frame::Program& program, std::function<void(bool)> rolledBack)
    : program_(program),
      rolledBack_(std::move(rolledBack)),
      // The frame rolls open transactions back through the record manager
      // itself (exit, lost server); the notice has to come first.
      watch_(program.hooks().recordManager, [this](const auto& inner) {
          return [this, inner](int op, std::string& key, int keyNumber, std::string& data, int fileNumber) {
              if (op % 100 == frame::OpAbortTransaction && open_) RolledBack(!ownAbort_);
              return inner(op, key, keyNumber, data, fileNumber);
          };
      }) {}

PassTransaction::~PassTransaction() {
    if (!open_) return;
    // The pass is left by a run-time error that the program's trap shows
    // next: the rollback and its notice come now, while the pass is there.
    std::string key(30, ' ');
    program_.SetQuietFlag();
    program_.PerformFileOperation(slot_, frame::OpAbortTransaction, key, 0);
}

void PassTransaction::Begin(int slot) {
    slot_ = slot;
    std::string key(30, ' ');
    program_.PerformFileOperation(slot, frame::OpBeginTransaction, key, 0);
    open_ = true;
}

bool PassTransaction::Commit() {
    std::string key(30, ' ');
    program_.SetQuietFlag();
    const int status = program_.PerformFileOperation(slot_, frame::OpEndTransaction, key, 0);
    if (status == frame::StatusOk) {
        open_ = false;
        return true;
    }
    // The record manager has put the files back already.
    RolledBack(false);
    std::string abortKey(30, ' ');
    program_.SetQuietFlag();
    program_.PerformFileOperation(slot_, frame::OpAbortTransaction, abortKey, 0);
    return false;
}

void PassTransaction::Abort() {
    if (!open_) return;
    std::string key(30, ' ');
    ownAbort_ = true;
    program_.SetQuietFlag();
    program_.PerformFileOperation(slot_, frame::OpAbortTransaction, key, 0);
    ownAbort_ = false;
}

void PassTransaction::Release() {
    open_ = false;
    std::string key(30, ' ');
    program_.SetQuietFlag();
    program_.PerformFileOperation(slot_, frame::OpAbortTransaction, key, 0);
}

void PassTransaction::RolledBack(bool leaving) {
    open_ = false;
    if (rolledBack_) rolledBack_(leaving);
}

}  // namespace kr::posting
