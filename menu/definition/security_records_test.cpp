// Tests of the SXSEC. and LOCKFILE record layouts and keys.
#include "menu/definition/security_records.h"

#include <gtest/gtest.h>

namespace kr::menu {
namespace {

// Pins the stored bytes of keys and records against literals and then parses them back, so an
// error shared by writer and reader still shows. Literals holding a zero byte carry an explicit
// length, because std::string would otherwise stop at that byte. Numbers are stored low byte
// first: 300 is 0x012C and appears as 2C 01.
TEST(SecurityRecords, KeysAndFields) {
    EXPECT_EQ(SecurityKey("KRMAINT", 3), std::string("KRMAINT \x03\x00", 10));
    EXPECT_EQ(SecurityKey("KRRPTMNTX", 300), std::string("KRRPTMNT\x2C\x01", 10)) << "first 8 characters";
    EXPECT_EQ(SecurityKey("*3", -1), std::string("*3      \xFF\xFF", 10));
    const SecurityRecord r = ParseSecurityRecord(SecurityKey("*3", 7) + "NR");
    EXPECT_EQ(r.program, "*3      ");
    EXPECT_EQ(r.option, 7);
    EXPECT_TRUE(r.denies());
    EXPECT_EQ(r.accessLevel, 'R');
    EXPECT_EQ(SecurityRecordBytes(r), SecurityKey("*3", 7) + "NR" + std::string(8, ' '));
    // The key alone is 10 bytes, so the flag at position 11 is absent and must not read as N.
    EXPECT_FALSE(ParseSecurityRecord(SecurityKey("X", 1)).denies()) << "a short record allows";
}

TEST(LockRecords, HolderWithAndWithoutStation) {
    EXPECT_EQ(LockKey(131), std::string("\x83\x00", 2));
    LockHolderRecord h;
    h.lockNumber = 133;
    h.user = "SMITH";
    h.hasStation = true;
    h.station = 7;
    h.program = "TRANSACTION POSTING";
    const std::string bytes = LockHolderRecordBytes(h);
    ASSERT_EQ(bytes.size(), 50u);
    EXPECT_EQ(bytes.substr(0, 12), std::string("\x85\x00SMITH   \x07\x00", 12));
    const LockHolderRecord back = ParseLockHolderRecord(bytes);
    EXPECT_EQ(back.lockNumber, 133);
    EXPECT_EQ(back.user, "SMITH");
    EXPECT_TRUE(back.hasStation);
    EXPECT_EQ(back.station, 7);
    EXPECT_EQ(back.program, "TRANSACTION POSTING");

    h.hasStation = false;
    const LockHolderRecord local = ParseLockHolderRecord(LockHolderRecordBytes(h));
    EXPECT_FALSE(local.hasStation) << "two blanks: the work directory is the user directory";
    // Only the two number bytes are given; positions 3 to 12 are missing and must count as blank,
    // not as station 0.
    const LockHolderRecord blank = ParseLockHolderRecord(LockKey(131));
    EXPECT_EQ(blank.user, "");
    EXPECT_FALSE(blank.hasStation);
}

}  // namespace
}  // namespace kr::menu
