// Helpers of the window tests: the headless screen started on a key script
// with its screen log in a scratch directory, the screens of the log read
// back wait by wait, and screen cells as UTF-8 text by column.
#pragma once

#include "platform/runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kr::lib::testing {

// The UTF-8 text split into its characters, one per screen column.
inline std::vector<std::string> glyphs(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.emplace_back(text.substr(i, length));
        i += length;
    }
    return out;
}

// `count` columns of a row's UTF-8 text from `column` (blanks past its end).
inline std::string columns(std::string_view rowText, int column, int count) {
    const std::vector<std::string> g = glyphs(rowText);
    std::string out;
    for (int c = column; c < column + count; ++c)
        out += c >= 1 && c <= static_cast<int>(g.size()) ? g[static_cast<std::size_t>(c - 1)] : " ";
    return out;
}

// A row of the live screen as UTF-8, trailing blanks dropped.
inline std::string row(int r) {
    std::string text = rt::RowUtf8(r);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// One screen of the log: rows 1-25 at [1]..[25].
using LoggedScreen = std::vector<std::string>;

// The headless screen on a key script, logging every key wait.
class HeadlessRun {
public:
    explicit HeadlessRun(std::string_view script = "") {
        std::string pattern = (std::filesystem::temp_directory_path() / "kr-lib-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch directory";
        directory_ = pattern;
        log_ = directory_ / "screen.log";
        std::string error;
        if (!rt::screen::startHeadless("TEST", script, log_.string(), &error)) ADD_FAILURE() << error;
    }
    ~HeadlessRun() {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    const std::filesystem::path& directory() const { return directory_; }

    // The screens the program showed at its key waits, in order.
    std::vector<LoggedScreen> waits() const {
        std::vector<LoggedScreen> screens;
        std::ifstream in(log_);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("--- ", 0) == 0) {
                screens.emplace_back(1);
            } else if (!screens.empty()) {
                screens.back().push_back(line);
            }
        }
        return screens;
    }

private:
    std::filesystem::path directory_;
    std::filesystem::path log_;
};

}  // namespace kr::lib::testing
