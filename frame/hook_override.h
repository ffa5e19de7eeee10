// A hook of the program put in place for the life of one object: the
// previous hook is kept and put back when the object ends, so no way out of
// the program (the exit, the trap, a lost server) can reach a hook whose
// object is gone.
#pragma once

#include <utility>

namespace kr::frame {

template <class Hook>
class HookOverride {
public:
    // `make(previous)` builds the new hook around the one it replaces.
    template <class Make>
    HookOverride(Hook& slot, Make&& make) : slot_(slot), previous_(slot) {
        slot_ = make(previous_);
    }
    ~HookOverride() { slot_ = std::move(previous_); }
    HookOverride(const HookOverride&) = delete;
    HookOverride& operator=(const HookOverride&) = delete;

private:
    Hook& slot_;
    Hook previous_;
};

}  // namespace kr::frame
