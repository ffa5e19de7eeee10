// Creating record-manager files from templates and writing a new company's
// first records.
#include "platform/tools/kr-setup/company_files.h"

#include <vector>

#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/dos_names.h"
#include "platform/runtime/values/blank_text.h"
#include "platform/runtime/values/mbf.h"

namespace kr::setup {
namespace {

// Creates record-manager files and fills them with a new company's first records. The record
// builders return plain byte strings laid out by position; writeControlRecords and writeLockTokens
// pass them to insertRecords, which opens the file, pads and inserts the records and closes it.
// The file has to exist before records are inserted, so createRecordFile comes first. Names go
// through recordName, so that creating, checking and opening agree on the same file.
constexpr int kFileNumber = 0;

std::string recordName(std::string_view dosName) { return rt::canonicalDosName(dosName); }

std::string openKey(const std::string& hostDirectory, std::string_view dosName) {
  return hostDirectory + "/" + recordName(dosName) + std::string(1, '\0');
}

}  // namespace

bool insertRecords(const std::string& hostDirectory, std::string_view dosName,
                   const std::vector<std::string>& records, std::string& error) {
  const std::string name = recordName(dosName);
  std::string key = openKey(hostDirectory, dosName);
  std::string data;
  int status = recman::call(recman::kOpOpen, key, recman::kOpenNormal, data, kFileNumber);
  if (status != recman::kStatusOk) {
    error = "cannot open " + name + " in " + hostDirectory + " (status " + std::to_string(status) + ")";
    return false;
  }
  // The first two bytes of the stat data are the record length, low byte first: FF 00 (hex) is
  // 255. If the stat call fails, the length is 0 and the loop below stops before its first insert.
  std::string stat(recman::kStatSize, ' ');
  key.assign(64, ' ');
  status = recman::call(recman::kOpStat, key, 0, stat, kFileNumber);
  const int length = status == recman::kStatusOk
                         ? static_cast<unsigned char>(stat[0]) | (static_cast<unsigned char>(stat[1]) << 8)
                         : 0;
  for (const std::string& record : records) {
    if (status != recman::kStatusOk) break;
    // A record that is too long is refused, not cut; without this test the subtraction for the
    // padding would wrap round.
    if (static_cast<int>(record.size()) > length) {
      error = name + " has records of " + std::to_string(length) + " bytes, too short for its first records";
      // -1 marks a failure whose message is already set; the general message at the end is written
      // for positive statuses only.
      status = -1;
      break;
    }
    std::string buffer = record + std::string(static_cast<std::size_t>(length) - record.size(), ' ');
    key.assign(30, ' ');
    status = recman::call(recman::kOpInsert, key, 0, buffer, kFileNumber);
  }
  std::string closeKey;
  // Success and failure after the open both pass through this close. Records inserted before a
  // failure are not taken back here.
  recman::call(recman::kOpClose, closeKey, 0, data, kFileNumber);
  if (status == recman::kStatusOk) return true;
  if (status > 0) error = "cannot write the first records of " + name + " (status " + std::to_string(status) + ")";
  return false;
}

namespace {

// The low 16 bits of the value, low byte first: 130 becomes 82 00 (hex).
std::string int16(int value) {
  std::string bytes(2, '\0');
  bytes[0] = static_cast<char>(value & 0xff);
  bytes[1] = static_cast<char>((value >> 8) & 0xff);
  return bytes;
}

}  // namespace

bool createRecordFile(const std::string& hostDirectory, std::string_view dosName, std::string_view templateText,
                      std::string& error) {
  const int status = recman::createFromTemplate(hostDirectory, recordName(dosName), templateText);
  if (status == recman::kStatusOk) return true;
  error = "cannot create " + std::string(dosName) + " in " + hostDirectory + " (status " + std::to_string(status) + ")";
  return false;
}

bool recordFileExists(const std::string& hostDirectory, std::string_view dosName) {
  // Any status but OK reads as "not there", not just file not found.
  return recman::checkFileExists(hostDirectory + "/" + recordName(dosName)) == recman::kStatusOk;
}

// The parts must add up to 255 bytes, as the positions are fixed: 2 + 50 + 81 + 4 + 6 + 1 + 110 +
// 1. A change to one width moves all fields after it.
std::string optionsRecord(std::string_view firmName) {
  std::string r = "R0";
  r += rt::blankPadded(firmName, 50);  // 3-52 firm name
  r += rt::blankPadded("", 50 + 20 + 2 + 9);  // 53-133 street, city, state, zip
  r += "NNNN";                // 134-137 interface switches A/R, A/P, P/R, G/L: off
  r += rt::blankPadded("", 6);         // 138-143 last interface date
  r += "N";                   // 144 forced entry balancing: off
  r += rt::blankPadded("", 110);       // 145-254
  r += "1";                   // 255 conversion flag: the data is of this version
  return r;
}

std::string numberingRecord() {
  std::string r = "R1";
  r += rt::blankPadded("", 6);            // 3-8 last closing date
  r += rt::encodeMbfSingle(1);   // 9-12 next document number
  r += rt::blankPadded("", 242 + 1);      // 13-255
  return r;
}

bool writeControlRecords(const std::string& hostDirectory, std::string_view firmName, std::string& error) {
  return insertRecords(hostDirectory, kControlFile, {optionsRecord(firmName), numberingRecord()}, error);
}

bool writeLockTokens(const std::string& hostDirectory, std::string& error) {
  std::vector<std::string> records;
  for (const int token : {130, 132, 134, 136}) {
    records.push_back(int16(token));
    // For 130 this is the number 131; insertRecords fills the rest of the record with blanks.
    records.push_back(int16(token + 1));
  }
  return insertRecords(hostDirectory, kLockFile, records, error);
}

}  // namespace kr::setup
