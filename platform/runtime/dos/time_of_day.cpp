// The run time's time of day: the session's fixed clock when it has one,
// otherwise the host's local time.
#include "platform/runtime/dos/time_of_day.h"

#include <cstdlib>
#include <ctime>

namespace kr::rt {

std::string TimeOfDay() {
    if (const char* fixed = std::getenv("KR_TIME"); fixed != nullptr && *fixed != '\0') return fixed;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

}  // namespace kr::rt
