// Layouts and keys of the suite's user security file SXSEC. (record length
// 20, key 0 = positions 1-10) and its lock file LOCKFILE (record length 50,
// key 0 = the 16-bit lock number): token records 130, 132, 134 and 136, each
// followed by its holder record (token + 1).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kr::menu {

inline constexpr int SecurityRecordLength = 20;
inline constexpr int LockRecordLength = 50;
inline constexpr std::array<int, 4> LockTokens = {130, 132, 134, 136};

// A 16-bit integer as stored: two bytes, little-endian.
std::string Int16Bytes(int value);
int Int16At(std::string_view bytes, std::size_t offset);  // signed; 0 past the end

// Key 0 of SXSEC.: the program field's first 8 characters blank-padded, then
// the option number (for a sub-menu item, "*" + group and the menu's security
// number).
std::string SecurityKey(std::string_view program, int option);

struct SecurityRecord {
    std::string program;      // positions 1-8, blank-padded
    int option = 0;           // 9-10
    char accessFlag = ' ';    // 11: "N" denies
    char accessLevel = ' ';   // 12: handed to the program in ProgramParameter
    bool denies() const { return accessFlag == 'N'; }
};
SecurityRecord ParseSecurityRecord(std::string_view record);
std::string SecurityRecordBytes(const SecurityRecord& record);  // 20 bytes

// Key 0 of LOCKFILE.
std::string LockKey(int lockNumber);

struct LockHolderRecord {
    int lockNumber = 0;       // token + 1
    std::string user;         // positions 3-10, trimmed
    bool hasStation = false;  // 11-12 not two blanks
    int station = 0;          // 11-12 as a 16-bit integer
    std::string program;      // 13-42, trimmed: the menu item's text
};
LockHolderRecord ParseLockHolderRecord(std::string_view record);
// 50 bytes: user padded to 8, the station number or two blanks, the text
// padded to 30 (longer texts are cut), blanks after.
std::string LockHolderRecordBytes(const LockHolderRecord& record);

}  // namespace kr::menu
