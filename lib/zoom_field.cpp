// The field zoom: zoom names of screen fields and the call into the window.
#include "lib/zoom_field.h"

#include "platform/runtime/screen/screen.h"

#include <cstdio>

namespace kr::lib {
namespace {

// The number in `digits` places with leading zeros; a longer number keeps
// its last digits, as the fixed width of the name asks.
std::string zeroPadded(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value < 0 ? 0 : value);
    std::string s(text);
    return s.size() > static_cast<std::size_t>(digits) ? s.substr(s.size() - static_cast<std::size_t>(digits)) : s;
}

}  // namespace

std::string ZoomPrefix(std::string_view programName) { return rt::FitText(programName, 8); }

std::string FieldZoomName(std::string_view prefix, int number, int field) {
    return std::string(prefix) + zeroPadded(number, 3) + "000" + zeroPadded(field, 3);
}

std::string ZoomField(const ZoomServices& services, std::string_view prefix, int number, int field,
                      std::string_view initial, std::string_view chartFileName) {
    std::string options;
    if (!chartFileName.empty()) {
        options += 'f';
        options += static_cast<char>(chartFileName.size());
        options += chartFileName;
    }
    return ZoomWindow(services, FieldZoomName(prefix, number, field), initial, options);
}

}  // namespace kr::lib
