// Alt-key translation by the keyboard's scan-code rows.
#include "lib/alt_key.h"

#include <string_view>

namespace kr::lib {

namespace {

struct ScanRow {
    int first;
    std::string_view characters;
};

// Scan codes of Alt with the keys of each keyboard row, from the row's first key.
constexpr ScanRow ScanRows[] = {
    {16, "QWERTYUIOP"},
    {30, "ASDFGHJKL"},
    {44, "ZXCVBNM"},
    {120, "1234567890"},
};

}  // namespace

std::optional<char> TranslateAltKey(std::string_view key) {
    if (key.size() != 2) return std::nullopt;
    const int scan = static_cast<unsigned char>(key[1]);
    for (const ScanRow& row : ScanRows) {
        const int index = scan - row.first;
        if (index >= 0 && index < static_cast<int>(row.characters.size()))
            return row.characters[static_cast<std::size_t>(index)];
    }
    return std::nullopt;
}

}  // namespace kr::lib
