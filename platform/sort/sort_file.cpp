// The sort package's entry: one block sorted in memory when the input fits the
// budget, otherwise sorted runs in a work file merged in as few passes as the
// budget allows.
#include "platform/sort/sort_file.h"

#include <unistd.h>

#include <algorithm>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/sort/block_writer.h"
#include "platform/sort/chunk_sorter.h"
#include "platform/sort/file_io.h"
#include "platform/sort/input_records.h"
#include "platform/sort/output_file.h"
#include "platform/sort/parallel.h"
#include "platform/sort/record_order.h"
#include "platform/sort/run_merger.h"
#include "platform/sort/sort_command.h"
#include "platform/sort/work_memory.h"

namespace kr::sortpkg {

namespace {

// Sorts a record file by parsing the command, opening input and output, and then taking the
// cheapest path that fits the budget. Input that ends within one block is sorted straight into the
// output; otherwise each sorted block becomes a run in a work file and the runs are merged. A Run
// holds its first record and its record count, so positions are in records and become bytes only
// through recordLength. Runs stay in input order throughout, which is what lets equal keys keep
// theirs. Both paths commit the output as their last step, so an earlier return leaves it
// uncommitted.
constexpr std::size_t kMaxFanIn = 256;

std::size_t defaultBudget() {
  constexpr std::size_t kLeast = std::size_t{64} << 20;
  constexpr std::size_t kMost = std::size_t{4} << 30;
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return kLeast;
  // Dividing before multiplying keeps the product within the memory size. With 4096-byte pages, 16
  // GiB is 4194304 pages, giving 524288 * 4096 = 2 GiB; a 256 MiB machine gives 32 MiB, which the
  // clamp raises to 64 MiB.
  std::size_t eighth = static_cast<std::size_t>(pages) / 8 * static_cast<std::size_t>(pageSize);
  return std::clamp(eighth, kLeast, kMost);
}

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/OUT" the part before the slash is empty and would not name the root.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int inputStatus(InputRecords::Result result) {
  switch (result) {
    case InputRecords::Result::kOk:
      return kSortOk;
    case InputRecords::Result::kNotWholeRecords:
      return kSortInputNotWhole;
    case InputRecords::Result::kCannotRead:
      break;
  }
  return kSortInputUnreadable;
}

// Merges the runs of the work file, kMaxFanIn or as many as the budget allows at
// a time, until one pass can write them all into the output.
int mergeIntoOutput(FileHandle work, std::vector<Run> runs, const std::string& workDirectory,
                    int outputFd, std::size_t recordLength, const RecordOrder& order,
                    std::size_t budget) {
  // Memory is shared by one buffer per input run and one for the output, hence the + 1 and - 1. A
  // budget of 700 with 60-byte records gives 11 buffers, so 10 runs at a time. The lower bound of
  // 3 keeps the fan-in at 2 or more; with 1, a pass would not reduce the number of runs and the
  // loop would not end.
  const std::size_t fanIn =
      std::clamp<std::size_t>(budget / recordLength, 3, kMaxFanIn + 1) - 1;
  while (runs.size() > fanIn) {
    FileHandle next = openAnonymousWorkFile(workDirectory);
    if (!next.isOpen()) return kSortWorkFileFailed;
    // With a tiny budget this is less than a record, even 0: a budget of 1 gives 1 / 3.
    const std::size_t bufferBytes = budget / (fanIn + 1);
    std::vector<Run> merged;
    std::uint64_t written = 0;
    // Groups are neighbouring runs and their results are appended in the same order, so a run's
    // place still tells which records came first. A last group of one run is merged too, because
    // the next pass reads only the new file.
    for (std::size_t first = 0; first < runs.size(); first += fanIn) {
      std::size_t last = std::min(runs.size(), first + fanIn);
      std::vector<Run> group(runs.begin() + static_cast<std::ptrdiff_t>(first),
                             runs.begin() + static_cast<std::ptrdiff_t>(last));
      if (!mergeRuns(work.fd(), group, next.fd(), written, recordLength, order, bufferBytes)) {
        return kSortWorkFileFailed;
      }
      Run run{written, 0};
      for (const Run& part : group) run.count += part.count;
      written += run.count;
      merged.push_back(run);
    }
    // The positions in merged refer to the new file, so file and run list must be replaced
    // together.
    work = std::move(next);
    runs = std::move(merged);
  }
  // The last pass may have fewer runs than the fan-in, so the budget is divided anew into larger
  // buffers.
  const std::size_t bufferBytes = budget / (runs.size() + 1);
  // A read error of the work file and a write error of the output look alike
  // here; the output is the likelier (a full disk) and the one the caller knows.
  if (!mergeRuns(work.fd(), runs, outputFd, 0, recordLength, order, bufferBytes)) {
    return kSortOutputFailed;
  }
  return kSortOk;
}

// Everything fits in memory: sorted straight into the output.
int sortInMemory(const unsigned char* records, std::size_t count, std::size_t recordLength,
                 const RecordOrder& order, OutputFile& output, ThreadTeam& team) {
  const SortedBlock block = sortBlock(records, count, recordLength, order, team);
  if (!writeBlock(output.fd(), 0, records, block, count, recordLength, team)) {
    return kSortOutputFailed;
  }
  return output.commit() ? kSortOk : kSortOutputFailed;
}

int sortRecords(const std::string& inputPath, const std::string& outputPath,
                std::string_view commandText, const SortSettings& settings) {
  std::optional<SortCommand> command = parseSortCommand(commandText);
  if (!command) return kSortBadCommand;
  const std::size_t recordLength = command->recordLength;
  const RecordOrder order(command->keys, recordLength);
  const std::size_t budget = settings.memoryBudget != 0 ? settings.memoryBudget : defaultBudget();
  const std::string workDirectory =
      settings.workDirectory.empty() ? directoryOf(outputPath) : settings.workDirectory;

  InputRecords input;
  if (int status = inputStatus(input.open(inputPath, recordLength)); status != kSortOk) {
    return status;
  }
  OutputFile output;
  if (!output.create(outputPath)) return kSortOutputFailed;

  // Each record costs its own bytes plus its share of the sort's working data. At least one record
  // is taken, however small the budget.
  const std::size_t blockRecords = std::clamp<std::size_t>(
      budget / (recordLength + kSortBytesPerRecord), 1, kMaxBlockRecords);
  ThreadTeam team;
  const unsigned char* whole = nullptr;
  std::size_t count = 0;
  if (int status = inputStatus(input.mapWhole(blockRecords, team, whole, count));
      status != kSortOk) {
    return status;
  }
  if (input.ended()) return sortInMemory(whole, count, recordLength, order, output, team);

  std::size_t capacity = input.blockCapacity(blockRecords);
  WorkArray<unsigned char> records(capacity * recordLength);
  if (int status = inputStatus(input.readBlock(records.get(), capacity, count));
      status != kSortOk) {
    return status;
  }
  // The work file is opened only after this test, so a bad work directory does not matter to input
  // that fits one block.
  if (input.ended()) {
    return sortInMemory(records.get(), count, recordLength, order, output, team);
  }

  FileHandle work = openAnonymousWorkFile(workDirectory);
  if (!work.isOpen()) return kSortWorkFileFailed;
  std::vector<Run> runs;
  std::uint64_t written = 0;
  // With a capacity of 2, five records give the runs {0, 2}, {2, 2} and {4, 1}. A read that brings
  // no more records leaves count at 0 and ends the loop without an empty run.
  while (count > 0) {
    const SortedBlock block = sortBlock(records.get(), count, recordLength, order, team);
    if (!writeBlock(work.fd(), written * recordLength, records.get(), block, count, recordLength,
                    team)) {
      return kSortWorkFileFailed;
    }
    runs.push_back(Run{written, count});
    written += count;
    count = 0;
    if (input.ended()) break;
    if (int status = inputStatus(input.readBlock(records.get(), capacity, count));
        status != kSortOk) {
      return status;
    }
  }
  // Unmaps the block before merging, as the merge buffers take up the whole budget again.
  records = WorkArray<unsigned char>();

  if (int status = mergeIntoOutput(std::move(work), std::move(runs), workDirectory, output.fd(),
                                   recordLength, order, budget);
      status != kSortOk) {
    return status;
  }
  return output.commit() ? kSortOk : kSortOutputFailed;
}

}  // namespace

int sortFile(std::string_view inputPath, std::string_view outputPath, std::string_view command,
             int unused) {
  return sortFile(inputPath, outputPath, command, unused, SortSettings{});
}

int sortFile(std::string_view inputPath, std::string_view outputPath, std::string_view command,
             int /*unused*/, const SortSettings& settings) {
  // Memory and thread failures from any depth become a status here; unwinding skips the commit.
  try {
    return sortRecords(std::string(inputPath), std::string(outputPath), command, settings);
  } catch (const std::bad_alloc&) {
    return kSortNoResources;
  } catch (const std::system_error&) {
    return kSortNoResources;
  }
}

}  // namespace kr::sortpkg
