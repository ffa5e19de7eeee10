// Threads for the sort's work, and how many of them it uses.
#include "platform/sort/parallel.h"

#include <sched.h>

#include <exception>
#include <thread>
#include <vector>

namespace kr::sortpkg {

void runInParallel(unsigned count, const std::function<void(unsigned)>& job) {
  if (count == 0) return;
  std::vector<std::exception_ptr> errors(count);
  auto guarded = [&](unsigned i) {
    try {
      job(i);
    } catch (...) {
      errors[i] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> workers;
    workers.reserve(count - 1);
    try {
      for (unsigned i = 1; i < count; ++i) workers.emplace_back(guarded, i);
    } catch (...) {
      errors[0] = std::current_exception();
    }
    if (!errors[0]) guarded(0);
  }  // the workers are joined here
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

unsigned threadsFor(std::size_t records) {
  constexpr std::size_t kRecordsPerThread = 1 << 15;
  constexpr unsigned kMaxThreads = 16;
  // The processors this process may run on, which a container or taskset can
  // make fewer than the machine has.
  unsigned processors = 0;
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    processors = static_cast<unsigned>(CPU_COUNT(&allowed));
  }
  if (processors == 0) processors = std::thread::hardware_concurrency();
  if (processors == 0) processors = 1;
  if (processors > kMaxThreads) processors = kMaxThreads;
  std::size_t wanted = records / kRecordsPerThread;
  if (wanted < 1) wanted = 1;
  return wanted < processors ? static_cast<unsigned>(wanted) : processors;
}

}  // namespace kr::sortpkg
