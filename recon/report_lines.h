// The lines of the reconciliation report: amounts in the report's picture,
// texts placed at a column, the item line, and the group texts.
#pragma once

#include <string>
#include <string_view>

namespace kr::recon {

inline constexpr int InnerColumn = 57;  // columns 57-67
inline constexpr int OuterColumn = 68;  // columns 68-78
inline constexpr int BookTotalColumn = 40;
inline constexpr std::string_view SingleRule = "-----------";
inline constexpr std::string_view DoubleRule = "===========";
inline constexpr std::string_view MismatchFootnote = "* = Bank vs. Book Transactions do not Agree";

// An amount in "########.##": 11 columns, right-aligned.
std::string ReportAmount(double amount);

// `line` blank-padded to column - 1, then `text`.
std::string AtColumn(std::string line, int column, std::string_view text);

// The line of an item: description (30), document number (6), date from
// MMDDYY as MM/DD/YY in columns 48-55, the amount in columns 57-67.
std::string ItemLine(std::string_view description, std::string_view documentNo, std::string_view mmddyy,
                     double amount);

// The group of a source-system id: 1 A/P, 2 P/R, 3 A/R, 4 manual (and any
// other id, as reconciliation entry records it).
int ItemGroup(char systemId);
// The group's name line (empty for group 4) and its column heading.
std::string_view GroupName(int group);
std::string_view GroupColumnHeading(int group);

}  // namespace kr::recon
