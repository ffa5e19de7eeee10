// Stored form of key texts.
#include "frame/normalise_key.h"

namespace kr::frame {

// Brings key texts to their stored form and recognises the form that holds no key; an empty text
// stays empty and does not count as zeros only.
std::string NormaliseKey(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string(text.size(), '0');
    const auto last = text.find_last_not_of(' ');
    const std::string_view core = text.substr(first, last - first + 1);
    for (char c : core)
        if (c < '0' || c > '9') return std::string(text);
    // "  12  " gives four zeros and "12".
    return std::string(text.size() - core.size(), '0') + std::string(core);
}

bool IsZerosOnly(std::string_view text) {
    return !text.empty() && text.find_first_not_of('0') == std::string_view::npos;
}

}  // namespace kr::frame
