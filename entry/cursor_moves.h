// Where the cursor of the entry page goes for the keys that move it between
// fields, lines and pages.
#pragma once

namespace kr::entry {

enum class MoveKey { Enter, Right, Left, Up, Down, Home, End, PgDn, PgUp, FieldFilled };

struct CursorPlace {
    int line = 1;   // 1 to 17
    int field = 1;  // 1 to 10
    bool operator==(const CursorPlace&) const = default;
};

struct CursorMove {
    CursorPlace to;
    bool stays = false;        // nowhere to go: the cursor keeps its field and place in it
    int targetPage = 0;        // a page change to this page first (0: none)
    bool wrapped = false;      // past line 17: back to line 1 of the same page
    bool operator==(const CursorMove&) const = default;
};

// `atFirstPosition`: the cursor is on the first character of its field.
CursorMove MoveFor(MoveKey key, CursorPlace from, bool atFirstPosition, int page, int lastPage);

}  // namespace kr::entry
