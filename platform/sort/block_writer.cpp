// Each thread takes the entries of a piece of the sorted block (doing the
// block's last merge for them), copies the piece's records into a buffer and
// writes it at its place in the file, one writer at a time: the file system
// lets one write into a file at once, and writers waiting for it only spin. A
// thread's buffer holds one piece and is filled again and again, so that the
// writers need little fresh memory.
#include "platform/sort/block_writer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/sort/file_io.h"
#include "platform/sort/parallel.h"

namespace kr::sortpkg {

namespace {

// The pieces of the file the threads fill and write, at whole multiples of
// their size in the file: the file system then keeps the file's pages in
// large pieces too, which makes writing, and later removing, it cheaper.
constexpr std::uint64_t kPieceBytes = 512 << 10;

// Six threads merge and fill pieces faster than the file system takes them;
// more only wait for it.
constexpr unsigned kMostWriters = 6;

// The entries a writer takes from the sorted block at a time.
constexpr std::size_t kEntriesAtOnce = 4096;

// Copies the bytes begin .. end of the sorted records into buffer, taking
// their entries from the block through entries (of kEntriesAtOnce).
void gather(unsigned char* buffer, std::uint64_t begin, std::uint64_t end,
            const unsigned char* records, const SortedBlock& block, SortEntry* entries,
            std::size_t recordLength) {
  auto k = static_cast<std::size_t>(begin / recordLength);
  auto skip = static_cast<std::size_t>(begin % recordLength);
  const auto pastEnd = static_cast<std::size_t>((end + recordLength - 1) / recordLength);
  for (std::uint64_t at = begin; at < end;) {
    const std::size_t taken = std::min(kEntriesAtOnce, pastEnd - k);
    block.copyEntries(k, k + taken, entries);
    for (std::size_t j = 0; j < taken; ++j, skip = 0) {
      auto n = static_cast<std::size_t>(std::min<std::uint64_t>(recordLength - skip, end - at));
      std::memcpy(buffer, records + std::size_t{entries[j].index()} * recordLength + skip, n);
      buffer += n;
      at += n;
    }
    k += taken;
  }
}

}  // namespace

bool writeBlock(int fd, std::uint64_t offset, const unsigned char* records,
                const SortedBlock& block, std::size_t count, std::size_t recordLength,
                ThreadTeam& team) {
  const std::uint64_t total = std::uint64_t{count} * recordLength;
  const std::uint64_t base = offset / kPieceBytes * kPieceBytes;
  const std::uint64_t pieces = (offset + total - base + kPieceBytes - 1) / kPieceBytes;
  const unsigned threads = std::min(threadsFor(count), kMostWriters);
  std::atomic<bool> failed{false};
  std::mutex writing;
  team.run(threads, [&](unsigned t) {
    std::unique_ptr<unsigned char[]> buffer =
        std::make_unique_for_overwrite<unsigned char[]>(kPieceBytes);
    std::unique_ptr<SortEntry[]> entries =
        std::make_unique_for_overwrite<SortEntry[]>(kEntriesAtOnce);
    // Piece by piece in turn with the other threads, so that the file grows
    // from its start.
    for (std::uint64_t piece = t; piece < pieces && !failed.load(std::memory_order_relaxed);
         piece += threads) {
      std::uint64_t begin = std::max(offset, base + piece * kPieceBytes);
      std::uint64_t end = std::min(offset + total, base + (piece + 1) * kPieceBytes);
      gather(buffer.get(), begin - offset, end - offset, records, block, entries.get(),
             recordLength);
      const std::lock_guard<std::mutex> one(writing);
      if (!pwriteAll(fd, buffer.get(), static_cast<std::size_t>(end - begin), begin)) {
        failed = true;
      }
    }
  });
  return !failed;
}

}  // namespace kr::sortpkg
