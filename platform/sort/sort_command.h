// The command text of the sort package, such as "S(1,21,C,A) F(FE) R(60)": which
// bytes of a fixed-length record form the key, in which order, and how long a
// record is.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kr::sortpkg {

// One key field: bytes offset .. offset + length - 1 of the record (counted from
// 0), compared as unsigned characters, ascending or descending.
struct KeyField {
  std::size_t offset = 0;
  std::size_t length = 0;
  bool descending = false;

  bool operator==(const KeyField&) const = default;
};

struct SortCommand {
  std::vector<KeyField> keys;  // most significant field first
  std::size_t recordLength = 0;

  bool operator==(const SortCommand&) const = default;
};

// The longest record a plain random file can hold.
inline constexpr std::size_t kMaxRecordLength = 32767;

// Reads a command text. It is made of these clauses, each exactly once, in any
// order, separated by one or more blanks:
//   S(p,l,C,o,...)  key fields, most significant first, each as four items: the
//                   first byte (counting from 1), the length, the type C
//                   (characters, compared byte by byte) and the order A
//                   (ascending) or D (descending);
//   F(FE)           fixed-length records;
//   R(n)            the record length, 1 to kMaxRecordLength.
// Numbers are decimal digits only. Any other clause, type or order, a repeated or
// missing clause, or a key field that does not lie inside the record gives no
// command.
std::optional<SortCommand> parseSortCommand(std::string_view text);

}  // namespace kr::sortpkg
