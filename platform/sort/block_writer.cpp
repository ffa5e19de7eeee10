// Each thread copies its share of the sorted records into a buffer and writes
// it at its place in the file, one writer at a time: the file system lets one
// write into a file at once, and writers waiting for it only spin. The buffer
// is small and filled again and again, so that it stays in the processor's
// cache and costs next to no fresh memory.
#include "platform/sort/block_writer.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sort/file_io.h"
#include "platform/sort/parallel.h"

namespace kr::sortpkg {

bool writeBlock(int fd, std::uint64_t offset, const unsigned char* records,
                const SortEntry* entries, std::size_t count, std::size_t recordLength,
                ThreadTeam& team) {
  constexpr std::size_t kBufferBytes = 128 << 10;
  const std::size_t perBuffer = std::max<std::size_t>(1, kBufferBytes / recordLength);
  const unsigned threads = threadsFor(count);
  std::atomic<bool> failed{false};
  std::mutex writing;
  team.run(threads, [&](unsigned t) {
    std::size_t begin = count * t / threads;
    std::size_t end = count * (t + 1) / threads;
    std::unique_ptr<unsigned char[]> buffer =
        std::make_unique_for_overwrite<unsigned char[]>(perBuffer * recordLength);
    for (std::size_t i = begin; i < end && !failed.load(std::memory_order_relaxed);) {
      std::size_t n = std::min(perBuffer, end - i);
      for (std::size_t k = 0; k < n; ++k) {
        std::memcpy(buffer.get() + k * recordLength,
                    records + std::size_t{entries[i + k].index()} * recordLength, recordLength);
      }
      const std::lock_guard<std::mutex> one(writing);
      if (!pwriteAll(fd, buffer.get(), n * recordLength, offset + i * recordLength)) {
        failed = true;
      }
      i += n;
    }
  });
  return !failed;
}

}  // namespace kr::sortpkg
