// Picture formatting of the library: a mask of "#" digit positions, an
// optional "." and literal characters (",", "-", ...) filled with the digits
// of a number, rounded half away from zero to the mask's decimals. A number
// that does not fit gives the mask itself, so a mask must be at least one
// position wider than the widest number it shows. The zoom window formats its
// numeric columns with it.
#pragma once

#include <string>
#include <string_view>

namespace kr::lib {

// "###,###,###,###.##" with 1234.567 gives "          1,234.57"; "###" with 0
// gives "  0" and with 999 "###"; "#,###" with 12 gives "   12". An empty
// mask gives an empty result.
std::string FormatByMask(double value, std::string_view mask);

// The number of "#" after the first "." of the mask (0 without a ".").
int MaskDecimals(std::string_view mask);

// The placing step of FormatByMask: INTEGER (right-aligned, blanks and a "-"
// before the digits) placed right to left under the mask's part before the
// first "."; FRACTION's digits under the "#" after it. A literal of the
// integer part is kept only while digits are still to be placed ("-" takes its
// place when the sign comes next). Gives the mask itself when digits of
// INTEGER are left over.
std::string MergeIntoMask(std::string_view integer, std::string_view fraction,
                          std::string_view mask);

}  // namespace kr::lib
