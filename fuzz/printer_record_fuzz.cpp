// Fuzz target: records the menu reads from its files: printer records (the
// printer table and its control strings), security records and the lock
// holders of LOCKFILE.
#include "menu/definition/printer_table.h"
#include "menu/definition/security_records.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view record(reinterpret_cast<const char*>(data), size);
    kr::menu::ParsePrinterRecord(record);
    kr::menu::PrinterCodesFromRecord(record);
    kr::menu::ParseSecurityRecord(record);
    kr::menu::ParseLockHolderRecord(record);
    return 0;
}
