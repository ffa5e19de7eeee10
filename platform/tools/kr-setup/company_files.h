// The record-manager files of an installation and the records a new company
// starts with: the control records of KRONE ("R0" with the firm name and the
// conversion flag "1", so that the first entry is not sent to conversion;
// "R1" with the next document number 1) and, when the installation has the
// suite's lock file, the token and holder records of its lock groups.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kr::setup {

inline constexpr const char* kControlFile = "KRONE";
inline constexpr const char* kLockFile = "LOCKFILE";
inline constexpr int kControlRecordLength = 255;

// Creates the file `dosName` (its record-manager name is the canonical DOS
// name) from a template in the host directory. False with a message naming
// the file and the record manager's status.
bool createRecordFile(const std::string& hostDirectory, std::string_view dosName, std::string_view templateText,
                      std::string& error);

// Whether the record-manager file exists in the host directory.
bool recordFileExists(const std::string& hostDirectory, std::string_view dosName);

// Opens the file, learns its record length, inserts every record
// (blank-padded to that length) and closes it again. False with a message
// naming the file and the record manager's status.
bool insertRecords(const std::string& hostDirectory, std::string_view dosName,
                   const std::vector<std::string>& records, std::string& error);

// The 255 bytes of "R0" and "R1".
std::string optionsRecord(std::string_view firmName);
std::string numberingRecord();

// Inserts "R0" and "R1" into the company's KRONE.
bool writeControlRecords(const std::string& hostDirectory, std::string_view firmName, std::string& error);

// Inserts the lock tokens 130, 132, 134, 136, each followed by its blank
// holder record (token + 1), into LOCKFILE.
bool writeLockTokens(const std::string& hostDirectory, std::string& error);

}  // namespace kr::setup
