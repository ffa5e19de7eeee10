// The exit-key list: entries, look-up, dropping and emptying.
#include "lib/exit_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace kr::lib {
namespace {

const std::string F10 = std::string(1, '\0') + '\x44';
const std::string F1 = std::string(1, '\0') + '\x3B';

TEST(ExitKeyList, AddLookUpAndDrop) {
    ExitKeyList list;
    list.add(F10);
    list.add("+");
    EXPECT_EQ(list.lookUp(F10), 1);
    EXPECT_EQ(list.lookUp("+"), 2);
    EXPECT_EQ(list.lookUp("-"), 0);
    EXPECT_EQ(list.lookUp(F1), 0);
    list.drop(1);
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(list.lookUp(F10), 1);
    EXPECT_EQ(list.lookUp("+"), 0);
    list.add("+");
    list.drop(5);
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.lookUp(F10), 0);
}

TEST(ExitKeyList, EmptyKeyEmptiesTheList) {
    ExitKeyList list;
    list.add(F10);
    list.add("+");
    list.add("");
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.lookUp("+"), 0);
}

TEST(ExitKeyList, KeysAreCutToThreeCharactersAndNeverMatchAcrossEntries) {
    ExitKeyList list;
    list.add("ABCD");  // held as "ABC"
    list.add("+");     // held as "+", 255, 255
    list.add("\xFF");  // held as three 255
    EXPECT_EQ(list.lookUp("ABCX"), 1);
    EXPECT_EQ(list.lookUp("AB"), 0);
    // The padding of "+" followed by the next entry would hold three 255 from
    // the second character on; only whole entries count.
    EXPECT_EQ(list.lookUp("\xFF"), 3);
    list.drop(-1);
    EXPECT_EQ(list.size(), 3);
}

TEST(ExitKeys, TheProgramListServesTheThreeOperations) {
    AddExitKey("");
    AddExitKey(F10);
    AddExitKey("+");
    EXPECT_EQ(LookUpExitKey("+"), 2);
    DropExitKeys(1);
    EXPECT_EQ(LookUpExitKey("+"), 0);
    EXPECT_EQ(LookUpExitKey(F10), 1);
    AddExitKey("");
    EXPECT_EQ(LookUpExitKey(F10), 0);
}

}  // namespace
}  // namespace kr::lib
