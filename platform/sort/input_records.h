// Reading the input file of a sort block by block: fixed-length records up to
// the end marker (the character 26 followed by blanks to the end of the record)
// or, without a marker, to the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sort/file_io.h"
#include "platform/sort/parallel.h"

namespace kr::sortpkg {

class InputRecords {
 public:
  // Outcome of open and readBlock.
  enum class Result { kOk, kCannotRead, kNotWholeRecords };

  Result open(const std::string& path, std::size_t recordLength);

  // How many records a block needs to hold at most, given the largest block
  // wanted: fewer when the rest of the file is known to be smaller. At least 1.
  std::size_t blockCapacity(std::size_t wanted) const;

  // Maps the whole input, when it is a regular file of at most mostRecords
  // records, so that the records are read in place, without a copy and
  // without fresh memory to copy them to. Sets records to the first record
  // and count to the records before the end marker, and the input ends. Not
  // mapped (records null, count 0): another kind of file, a larger one, or one
  // the system will not map; its blocks are read instead.
  // The team's threads look for the end marker, each in a part of the file.
  Result mapWhole(std::size_t mostRecords, ThreadTeam& team, const unsigned char*& records,
                  std::size_t& count);

  // Reads up to capacity records into buffer and sets count. A file that ends
  // in part of a record, with no end marker before it, is kNotWholeRecords.
  Result readBlock(unsigned char* buffer, std::size_t capacity, std::size_t& count);

  // True once the end marker or the end of the file has been reached.
  bool ended() const { return ended_; }

 private:
  bool isEndMarker(const unsigned char* record) const;
  // The records of the whole ones at the start of the block before an end
  // marker among them: whole when there is none.
  std::size_t beforeEndMarker(const unsigned char* block, std::size_t whole) const;

  FileHandle handle_;
  FileMapping mapping_;
  std::size_t recordLength_ = 0;
  bool sizeKnown_ = false;  // a regular file, whose size tells where it ends
  std::uint64_t size_ = 0;
  std::uint64_t consumed_ = 0;
  bool ended_ = false;
};

}  // namespace kr::sortpkg
