// Runs a job on several threads at once and waits for all of them.
#pragma once

#include <cstddef>
#include <functional>

namespace kr::sortpkg {

// Calls job(0) .. job(count - 1), each on its own thread (job 0 on the calling
// thread), and returns when all are done. An exception thrown by a job (no
// memory, no thread) comes out of this call once every thread has ended.
void runInParallel(unsigned count, const std::function<void(unsigned)>& job);

// The number of threads the sort uses for work of this many records: one for
// small amounts, up to the processors of the machine for large ones.
unsigned threadsFor(std::size_t records);

}  // namespace kr::sortpkg
