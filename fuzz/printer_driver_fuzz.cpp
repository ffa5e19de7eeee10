// Fuzz target: printer driver files, as the printer table loads them.
#include "menu/definition/printer_table.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kr::menu::ParsePrinterDriver(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
