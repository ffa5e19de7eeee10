// The cursor moves of the entry page, key by key, at the edges of the line,
// the page and the batch.
#include "entry/cursor_moves.h"

#include <gtest/gtest.h>

namespace kr::entry {
namespace {

TEST(CursorMoves, Table) {
    struct Case {
        MoveKey key;
        CursorPlace from;
        bool atFirst;
        int page, lastPage;
        CursorMove expected;
    } cases[] = {
        {MoveKey::Enter, {3, 4}, true, 1, 1, {{3, 5}, false, 0, false}},
        {MoveKey::Right, {3, 10}, false, 1, 1, {{4, 1}, false, 0, false}},
        {MoveKey::Enter, {17, 10}, true, 1, 1, {{17, 10}, true, 0, false}},       // nowhere to go
        {MoveKey::FieldFilled, {17, 10}, false, 1, 1, {{1, 1}, false, 0, true}},  // typed to the end: line 1
        {MoveKey::Left, {3, 1}, true, 1, 1, {{2, 10}, false, 0, false}},
        {MoveKey::Left, {1, 1}, true, 1, 1, {{1, 1}, true, 0, false}},
        {MoveKey::Up, {1, 6}, true, 1, 1, {{1, 6}, true, 0, false}},
        {MoveKey::Up, {5, 6}, true, 1, 1, {{4, 6}, false, 0, false}},
        {MoveKey::Down, {17, 6}, true, 1, 1, {{17, 6}, true, 0, false}},
        {MoveKey::Down, {5, 6}, true, 1, 1, {{6, 6}, false, 0, false}},
        {MoveKey::Home, {9, 3}, true, 2, 2, {{1, 1}, false, 0, false}},
        {MoveKey::Home, {1, 1}, false, 2, 2, {{1, 1}, false, 0, false}},  // not at the first place
        {MoveKey::Home, {1, 1}, true, 2, 2, {{1, 1}, false, 1, false}},   // second Home: page 1
        {MoveKey::Home, {1, 1}, true, 1, 2, {{1, 1}, false, 0, false}},
        {MoveKey::End, {4, 2}, true, 1, 3, {{17, 10}, false, 0, false}},
        {MoveKey::End, {17, 10}, true, 1, 3, {{1, 1}, false, 3, false}},  // second End: last page
        {MoveKey::End, {17, 10}, true, 3, 3, {{17, 10}, false, 0, false}},
        {MoveKey::PgDn, {8, 8}, true, 2, 2, {{1, 1}, false, 3, false}},
        {MoveKey::PgUp, {8, 8}, true, 1, 2, {{1, 1}, false, 0 /* page 0: stays on 1 */, false}},
    };
    int n = 0;
    for (const Case& c : cases) {
        CursorMove expected = c.expected;
        if (c.key == MoveKey::PgUp) expected.targetPage = c.page - 1;
        EXPECT_EQ(MoveFor(c.key, c.from, c.atFirst, c.page, c.lastPage), expected) << "case " << n;
        ++n;
    }
}

}  // namespace
}  // namespace kr::entry
