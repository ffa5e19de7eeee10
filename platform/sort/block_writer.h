// Writing a sorted block of records to a file, several threads gathering and
// writing their own parts of it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sort/chunk_sorter.h"
#include "platform/sort/parallel.h"

namespace kr::sortpkg {

// Writes the records in the order of the sorted block to fd from offset on;
// false on any write error. The work is spread over the team.
bool writeBlock(int fd, std::uint64_t offset, const unsigned char* records,
                const SortedBlock& block, std::size_t count, std::size_t recordLength,
                ThreadTeam& team);

}  // namespace kr::sortpkg
