// The sort's team of threads, and how many threads it uses.
#include "platform/sort/parallel.h"

#include <sched.h>

namespace kr::sortpkg {

ThreadTeam::~ThreadTeam() {
  {
    // Setting the flag under the mutex keeps a member that has just tested its wait condition from
    // missing the wake-up.
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  for (std::thread& member : members_) member.join();
}

// seen is the last generation this member knows of. run passes the value from before its
// increment, so a thread that starts late still finds the job waiting.
void ThreadTeam::serve(unsigned member, std::uint64_t seen) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return ending_ || generation_ != seen; });
    if (ending_) return;
    seen = generation_;
    // A smaller job leaves this member out; pending_ does not count it, so it must not decrement
    // it.
    if (member >= count_) continue;
    const std::function<void(unsigned)>& job = *job_;
    lock.unlock();
    try {
      job(member);
    } catch (...) {
      // Each job has its own slot, so this needs no lock; taking the mutex for pending_ afterwards
      // makes it visible to run.
      errors_[member] = std::current_exception();
    }
    lock.lock();
    if (--pending_ == 0) done_.notify_one();
  }
}

void ThreadTeam::run(unsigned count, const std::function<void(unsigned)>& job) {
  if (count == 0) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    while (members_.size() + 1 < count) {
      members_.emplace_back(&ThreadTeam::serve, this, static_cast<unsigned>(members_.size() + 1),
                            generation_);
    }
    job_ = &job;
    count_ = count;
    pending_ = count - 1;
    errors_.assign(count, nullptr);
    ++generation_;
  }
  wake_.notify_all();
  try {
    job(0);
  } catch (...) {
    errors_[0] = std::current_exception();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // Wait even when job(0) threw: the members still use job, which belongs to the caller, and
  // errors_. If several jobs failed, the lowest-numbered one's exception is thrown.
  done_.wait(lock, [&] { return pending_ == 0; });
  for (const std::exception_ptr& error : errors_) {
    if (error) std::rethrow_exception(error);
  }
}

unsigned threadsFor(std::size_t records) {
  constexpr std::size_t kRecordsPerThread = 1 << 14;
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
  // 10000 records give 0, raised to 1 thread; 40000 give 2; 1000000 give 61, cut to the processor
  // count, at most 16.
  std::size_t wanted = records / kRecordsPerThread;
  if (wanted < 1) wanted = 1;
  return wanted < processors ? static_cast<unsigned>(wanted) : processors;
}

}  // namespace kr::sortpkg
