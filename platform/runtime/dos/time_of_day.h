// The run time's time of day ("HH:MM:SS"), as report headings print it.
// A session started with a fixed clock (kr --time, exported as KR_TIME) reads
// that time, so headless runs print the same headings every time.
#pragma once

#include <string>

namespace kr::rt {

std::string TimeOfDay();

}  // namespace kr::rt
