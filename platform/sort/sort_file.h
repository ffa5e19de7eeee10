// The sort package: sorts a file of fixed-length records on the key fields of a
// command text such as "S(1,21,C,A) F(FE) R(60)" into an output file.
//
// The input holds records of the command's length up to an end marker (the
// character 26 followed by blanks to the end of the record) or, without one, to
// the end of the file; what follows the marker is not read. The output gets the
// records before the marker in key order, records with equal keys in their input
// order, and nothing else (no end marker). Files larger than the memory budget
// are sorted in runs that are merged through nameless work files in the work
// directory; nothing is left there afterwards. The output appears only when the
// sort succeeded: after a failure an earlier file of that name is unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kr::sortpkg {

// Statuses of sortFile; every one but kSortOk means the output was not written.
inline constexpr int kSortOk = 0;
inline constexpr int kSortBadCommand = 1;       // the command text is not one we sort by
inline constexpr int kSortInputUnreadable = 2;  // missing, a directory, or a read error
inline constexpr int kSortInputNotWhole = 3;    // no end marker and a part record at the end
inline constexpr int kSortOutputFailed = 4;     // cannot create or write the output
inline constexpr int kSortWorkFileFailed = 5;   // cannot create, write or read a work file
inline constexpr int kSortNoResources = 6;      // not enough memory or threads

struct SortSettings {
  // Where work files go; empty: the directory of the output file.
  std::string workDirectory;
  // Bytes of memory the sort may hold for records and their order; 0: an
  // eighth of the machine's memory, at least 64 MiB and at most 4 GiB. Any
  // value works: a tiny one makes a run of every record or two.
  std::size_t memoryBudget = 0;
};

// Sorts inputPath into outputPath (host paths; they may be the same file) by
// the command text and answers a status. The number is part of the package's
// calling convention and is not used.
int sortFile(std::string_view inputPath, std::string_view outputPath, std::string_view command,
             int unused);
int sortFile(std::string_view inputPath, std::string_view outputPath, std::string_view command,
             int unused, const SortSettings& settings);

}  // namespace kr::sortpkg
