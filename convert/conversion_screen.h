// The conversion's screen: the menu's notice, which the conversion starts
// on, cleared from the rows its progress, completion and failure lines are
// shown between; a failure message broken into lines that fit the screen.
#pragma once

#include "frame/program.h"

#include <string>
#include <string_view>
#include <vector>

namespace kr::convert {

inline constexpr int MessageRow = 13;
inline constexpr std::size_t MessageWidth = 78;

// `message` in lines of at most MessageWidth characters, broken after a
// comma or at a blank where it can be, else inside a word.
std::vector<std::string> MessageLines(std::string_view message);

// Rows 5 to 23 blank: what the menu's notice left there goes.
void ClearConversionArea(frame::Program& program);

// The failure message from row 13 on, a line a row, each row cleared first.
void ShowConversionFailure(frame::Program& program, std::string_view message);

}  // namespace kr::convert
