// Files of KRDSTRPT opened on a slot in a directory the program names (the
// G/L interface directory, the directory of the recap work file), and the
// record-manager operations the program uses.
#pragma once

#include "platform/recman/operations.h"
#include "frame/program.h"

#include <string>
#include <string_view>

namespace kr::reports {

inline constexpr int OpInsert = recman::kOpInsert;
inline constexpr int OpUpdate = recman::kOpUpdate;
inline constexpr int OpDelete = recman::kOpDelete;
inline constexpr int OpGetEqual = recman::kOpGetEqual;
inline constexpr int OpGetNext = recman::kOpGetNext;
inline constexpr int OpGetFirst = recman::kOpGetFirst;
inline constexpr int NoWaitLock = 200;

// Opens `name` on `slot` in the DOS directory `directory` ("D:\GL\CO1"):
// a plain random file of `recordLength` bytes for PlainRandomFile, a
// record-manager file (its record length as the record manager reports it)
// otherwise. Failures end as OpenDataFile's do.
void OpenInDirectory(frame::Program& program, int slot, std::string_view name, int state,
                     const std::string& directory, int recordLength);

// Writes `record` as record `number` of the plain random file on `slot`; a
// write error goes to the run-time error trap (Enter writes again).
void PutPlainRecord(frame::Program& program, int slot, long number, const std::string& record);
// Reads record `number` of the plain random file on `slot`.
std::string GetPlainRecord(frame::Program& program, int slot, long number);

}  // namespace kr::reports
