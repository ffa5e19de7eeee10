// The record-manager transaction around one batch pass. It is begun before
// the pass's first read and ended after its last write, so an interrupted or
// refused pass leaves every file as it was. Whatever way the transaction is
// rolled back (a refused write, Esc at a lock, the fatal window, the run-time
// trap, a lost server, or an end that the record manager refuses), the
// rollback notice runs once, before the files are put back, while the
// program's report output is still open. A pass object that ends with its
// transaction open (a run-time error leaving the pass) rolls it back then,
// with the notice, and takes its watch off the record-manager hook.
#pragma once

#include "frame/hook_override.h"
#include "frame/program.h"

#include <functional>

namespace kr::posting {

class PassTransaction {
public:
    // `rolledBack(leaving)`: the rollback notice.
    PassTransaction(frame::Program& program, std::function<void(bool leaving)> rolledBack);
    ~PassTransaction();
    PassTransaction(const PassTransaction&) = delete;
    PassTransaction& operator=(const PassTransaction&) = delete;

    // Begins the transaction on the directory of `slot`'s file.
    void Begin(int slot);
    // Ends it; true when every write of the pass is kept. When the record
    // manager refuses the end, the pass counts as rolled back.
    bool Commit();
    // Rolls the pass back.
    void Abort();
    // Ends a pass that found nothing to do: nothing is written, so no
    // rollback notice.
    void Release();
    bool Open() const { return open_; }

private:
    void RolledBack(bool leaving);

    frame::Program& program_;
    std::function<void(bool)> rolledBack_;
    int slot_ = 0;
    bool open_ = false;
    bool ownAbort_ = false;  // the abort under way is the pass's own
    frame::HookOverride<decltype(frame::Program::Hooks::recordManager)> watch_;
};

}  // namespace kr::posting
