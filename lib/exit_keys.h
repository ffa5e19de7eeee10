// The exit-key list: keys that end a pick-list with a code of their own
// instead of being refused. One list per program run.
#pragma once

#include <string>
#include <string_view>

namespace kr::lib {

// A list of keys (as GetRawKey returns them), each held as a 3-character
// entry: the key cut to three characters or padded with character 255.
// Entry n, from 1, is exit key n.
class ExitKeyList {
public:
    // An empty key empties the list; any other key is appended.
    void add(std::string_view key);
    // The number of the first entry that holds the key; 0 when none does.
    int lookUp(std::string_view key) const;
    // The last n entries removed; with fewer than n the list becomes empty.
    void drop(int n);
    int size() const { return static_cast<int>(entries_.size() / EntryLength); }

    static constexpr std::size_t EntryLength = 3;

private:
    std::string entries_;
};

// AddExitKey, LookUpExitKey, DropExitKeys on the program's own list, the one
// the pick-list looks its keys up in.
void AddExitKey(std::string_view key);
int LookUpExitKey(std::string_view key);
void DropExitKeys(int n);

}  // namespace kr::lib
