// The cursor moves of the entry page.
#include "entry/cursor_moves.h"

#include "entry/entry_line.h"

namespace kr::entry {

// Works out the cursor's next place from the key and the present place, without touching the
// screen. Moves run along the fields of a line and on to the neighbouring line; a page change is
// only requested through targetPage. The result starts as the present place, and each key alters
// what it needs.
CursorMove MoveFor(MoveKey key, CursorPlace from, bool atFirstPosition, int page, int lastPage) {
    CursorMove m;
    m.to = from;
    auto stay = [&] {
        m.stays = true;
        return m;
    };
    switch (key) {
    case MoveKey::Enter:
    case MoveKey::Right:
        if (from.field == FieldCount && from.line == LinesPerPage) return stay();
        [[fallthrough]];
    case MoveKey::FieldFilled:
        if (from.field < FieldCount) {
            m.to.field = from.field + 1;
        } else if (from.line < LinesPerPage) {
            m.to = {from.line + 1, 1};
        } else {
            m.to = {1, 1};
            m.wrapped = true;
        }
        return m;
    case MoveKey::Left:
        if (from.field > 1) {
            m.to.field = from.field - 1;
        } else if (from.line > 1) {
            m.to = {from.line - 1, FieldCount};
        } else {
            return stay();
        }
        return m;
    case MoveKey::Up:
        if (from.line == 1) return stay();
        m.to.line = from.line - 1;
        return m;
    case MoveKey::Down:
        if (from.line == LinesPerPage) return stay();
        m.to.line = from.line + 1;
        return m;
    case MoveKey::Home:
        // On page 1 targetPage stays 0, so a second Home changes nothing.
        if (from == CursorPlace{1, 1} && atFirstPosition && page != 1) m.targetPage = 1;
        m.to = {1, 1};
        return m;
    case MoveKey::End:
        if (from == CursorPlace{LinesPerPage, FieldCount}) {
            if (page != lastPage) {
                m.targetPage = lastPage;
                m.to = {1, 1};
            }
            // Already at the end of the last page: the place is returned unchanged, with `stays`
            // false.
            return m;
        }
        m.to = {LinesPerPage, FieldCount};
        return m;
    case MoveKey::PgDn:
        // Not limited by lastPage: from page 2 of 2 this asks for page 3.
        m.targetPage = page + 1;
        m.to = {1, 1};
        return m;
    case MoveKey::PgUp:
        m.targetPage = page - 1;
        m.to = {1, 1};
        return m;
    }
    return m;
}

}  // namespace kr::entry
