// Anonymous mappings for the sort's arrays, aligned to huge pages when large
// enough to hold one.
#include "platform/sort/work_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace kr::sortpkg {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t roundUp(std::size_t value, std::size_t unit) {
  return (value + unit - 1) / unit * unit;
}

}  // namespace

WorkMemory::WorkMemory(std::size_t bytes) {
  if (bytes == 0) return;
  const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t length = roundUp(bytes, pageSize);
  const std::size_t hugeLength = length / kHugePage * kHugePage;
  const std::size_t slack = hugeLength > 0 ? kHugePage : 0;  // to start at a huge page
  if (length < bytes || length + slack < length) throw std::bad_alloc();
  void* raw = ::mmap(nullptr, length + slack, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  auto* start = static_cast<unsigned char*>(raw);
  if (hugeLength > 0) {
    auto* aligned = reinterpret_cast<unsigned char*>(
        roundUp(reinterpret_cast<std::uintptr_t>(start), kHugePage));
    if (aligned != start) ::munmap(start, static_cast<std::size_t>(aligned - start));
    unsigned char* end = aligned + length;
    unsigned char* rawEnd = start + length + slack;
    if (rawEnd != end) ::munmap(end, static_cast<std::size_t>(rawEnd - end));
    start = aligned;
    // Huge pages for the whole ones only: the system clears every byte of a
    // page it gives, and the rest of a huge page would be cleared for
    // nothing. Advice only: without huge pages the array works the same.
    ::madvise(start, hugeLength, MADV_HUGEPAGE);
  }
  data_ = start;
  length_ = length;
}

WorkMemory::~WorkMemory() {
  if (data_ != nullptr) ::munmap(data_, length_);
}

}  // namespace kr::sortpkg
