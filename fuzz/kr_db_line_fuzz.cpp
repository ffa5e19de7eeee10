// Fuzz target: kr-db's one-line record form, as kr-db load reads it. A line
// that reads back must give the same record after writing and reading again.
#include "platform/tools/kr-db/dump_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::string record, error;
    if (!kr::tools::unescapeRecord(line, record, error)) return 0;
    std::string again;
    if (!kr::tools::unescapeRecord(kr::tools::escapeRecord(record), again, error) || again != record) std::abort();
    return 0;
}
