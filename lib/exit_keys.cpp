// The exit-key list of the pick-list.
#include "lib/exit_keys.h"

#include <algorithm>

namespace kr::lib {

namespace {

// Keeps exit keys in one string of fixed three-character entries, so a key's number follows from
// its position. Adding and looking up shape a key the same way, so a short or overlong key still
// finds its entry.
std::string entryOf(std::string_view key) {
    std::string entry(key.substr(0, ExitKeyList::EntryLength));
    entry.resize(ExitKeyList::EntryLength, '\xFF');
    return entry;
}

ExitKeyList& programList() {
    // Built on the first call and shared by the three free functions until the program ends.
    static ExitKeyList list;
    return list;
}

}  // namespace

void ExitKeyList::add(std::string_view key) {
    if (key.empty()) {
        entries_.clear();
        return;
    }
    entries_ += entryOf(key);
}

int ExitKeyList::lookUp(std::string_view key) const {
    // Compared entry by entry, so a key never matches across two entries.
    const std::string entry = entryOf(key);
    for (std::size_t at = 0; at < entries_.size(); at += EntryLength) {
        if (entries_.compare(at, EntryLength, entry) == 0) return static_cast<int>(at / EntryLength) + 1;
    }
    return 0;
}

void ExitKeyList::drop(int n) {
    // A negative n would otherwise lengthen the string with zero bytes instead of shortening it.
    if (n <= 0) return;
    const std::size_t keep = static_cast<std::size_t>(std::max(size() - n, 0));
    entries_.resize(keep * EntryLength);
}

void AddExitKey(std::string_view key) { programList().add(key); }
int LookUpExitKey(std::string_view key) { return programList().lookUp(key); }
void DropExitKeys(int n) { programList().drop(n); }

}  // namespace kr::lib
