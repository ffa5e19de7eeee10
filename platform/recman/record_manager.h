// The record manager: keyed record files kept in one SQLite database per host
// directory (records.sqlite). The programs reach it through call(); tools and
// the run-time's file services use the functions below it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/recman/file_definition.h"
#include "platform/recman/operations.h"
#include "platform/recman/status_codes.h"

namespace kr::recman {

// One record-manager operation (operations.h) on file number 0..127; returns
// the status (status_codes.h).
// - key: the key buffer. Gets look for its first key-length bytes (blanks
//   stand in for a short buffer) and return the reached key there. For Open
//   and Create it holds a host path ending in a zero byte: the database is
//   records.sqlite of the path's directory, the file name is the last
//   component, upper-cased.
// - keyNumber: the key path of a get; the open mode for Open (0 normal, -2
//   read-only).
// - data: the record buffer; a get leaves the record in it (record length),
//   Insert and Update take it (it must be exactly the record length), Stat
//   writes its result over the start (layout in FORMAT.md), Create reads a
//   Stat result, Get Position writes 4 bytes and Get Direct reads them.
// Begin, end and abort transaction (19, 20, 21) act on the directory of the
// file number they are given.
int call(int op, std::string& key, int keyNumber, std::string& data, int fileNumber);

// Creates an empty file NAME in host directory hostDir (the database is made
// when missing). An existing file with the same definition is emptied, even
// while others have it open; one with another definition is replaced unless
// it is in use (kStatusFileInUse).
int createFile(std::string_view hostDir, std::string_view name, const FileDefinition& def);
// The same from a .tpl text; a text that is not a usable definition gives
// kStatusBadCreateData.
int createFromTemplate(std::string_view hostDir, std::string_view name, std::string_view tplText);

// File-level services; paths are host paths "directory/NAME".
int checkFileExists(std::string_view path);  // 0 exists, 12 does not, or an error
int checkFileInUse(std::string_view path, bool& inUse);  // open by another handle or process
int copyFile(std::string_view fromPath, std::string_view toPath);  // replaces the target
int renameFile(std::string_view fromPath, std::string_view toPath);  // within one directory
int deleteFile(std::string_view path);
int listFiles(std::string_view hostDir, std::vector<std::string>& names);
// A consistent copy of the directory's database into a new file, taken while
// other stations work.
int backupDirectory(std::string_view hostDir, std::string_view outputFile);

// Loads of many records (kr-db load) into the file open on fileNumber, in a
// transaction of their own: beginLoad starts it (the statuses of Begin
// Transaction, 106 for a read-only open), loadRecord inserts one record (the
// statuses of Insert), endLoad commits and abortLoad undoes it all. A file
// that is empty when the load begins has its record-carrying key indexes set
// aside until endLoad builds them in one pass, so the time grows with the
// records and not faster; a file with records takes them as Insert does.
int beginLoad(int fileNumber);
int loadRecord(int fileNumber, const std::string& record);
int endLoad(int fileNumber);
int abortLoad(int fileNumber);

// Ends the reads kept open for fast Get Next; called before every key wait so
// an idle station keeps no read open.
void dropKeptReads();

// Closes every file of this process (aborting open transactions).
void closeAll();

// Chain state: every open handle (file number, path, open mode, key path,
// position, held lock and its descriptor). prepareForExec aborts open
// transactions, closes the SQLite connections and leaves the lock
// descriptors open across execve; importState takes them over in the new
// program. A malformed state imports nothing.
std::string exportState();
void importState(std::string_view state);
void prepareForExec();

}  // namespace kr::recman
