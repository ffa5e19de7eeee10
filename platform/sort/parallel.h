// The sort's threads: a team that runs job after job of one sort on the same
// threads, and how many threads the sort uses.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kr::sortpkg {

class ThreadTeam {
 public:
  ThreadTeam() = default;
  ThreadTeam(const ThreadTeam&) = delete;
  ThreadTeam& operator=(const ThreadTeam&) = delete;
  ~ThreadTeam();  // ends the team's threads

  // Calls job(0) .. job(count - 1), each on its own thread (job 0 on the
  // calling thread, the others on the team's, started when first needed),
  // and returns when all are done. An exception thrown by a job (no memory)
  // comes out of this call once every job has ended; one from starting a
  // thread before any job has begun.
  void run(unsigned count, const std::function<void(unsigned)>& job);

 private:
  void serve(unsigned member, std::uint64_t seen);

  std::mutex mutex_;
  std::condition_variable wake_;  // a new job, or the end
  std::condition_variable done_;  // the last member finished its part
  const std::function<void(unsigned)>* job_ = nullptr;
  unsigned count_ = 0;
  unsigned pending_ = 0;  // members still at the job
  std::uint64_t generation_ = 0;
  bool ending_ = false;
  std::vector<std::exception_ptr> errors_;
  std::vector<std::thread> members_;  // members 1, 2, ...
};

// The number of threads the sort uses for work of this many records: one for
// small amounts, up to the processors of the machine for large ones.
unsigned threadsFor(std::size_t records);

}  // namespace kr::sortpkg
