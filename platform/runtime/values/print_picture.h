// The run time's printing of numbers and texts through a picture, as the
// reports, logs and screens use it:
//
//   "#"            a digit position; "," among the digit positions (left of the
//                  point) asks for thousands separators and counts as a
//                  position; "." places the point, the "#" after it are the
//                  decimals ("#,###,###.##", "##,###", "########.##", ".##").
//                  Numbers are rounded half away from zero to the decimals and
//                  right-aligned; a negative number takes one position for its
//                  "-" before the first digit; a number below 1 shows "0"
//                  before the point when the field has room for it. A number
//                  too wide for its field is printed whole, with commas and
//                  decimals as asked, after a "%" (the overflow form).
//   "\  \"         a text field as wide as the two backslashes and the blanks
//                  between them; the text is cut or blank-padded to it.
//   "!"            the first character of a text (a blank for an empty text).
//   anything else  printed as it stands ("PAGE ##", "TOTAL DEBITS:#,###.##").
//
// Items fill the fields in order; when items remain after the last field the
// picture starts again from its beginning, and printing stops at the first
// field after the last item (the text up to it is printed). Pictures with the
// forms this system never prints ("&", "+", "**", "$$", "^^^^", "_", a "-",
// "," or "." right after a number field) are refused with PictureError, as
// are a number in a text field and a text in a number field.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace kr::rt {

// One value to print: a number or a text (code page 437 bytes).
class PrintItem {
public:
    template <typename T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, bool>)
    PrintItem(T number) : value_(static_cast<double>(number)) {}
    PrintItem(std::string_view text) : value_(std::string(text)) {}
    PrintItem(const char* text) : value_(std::string(text)) {}
    PrintItem(const std::string& text) : value_(text) {}
    PrintItem(char) = delete;  // a single character is a text: pass std::string(1, c)

    bool isNumber() const { return std::holds_alternative<double>(value_); }
    double number() const { return std::get<double>(value_); }
    const std::string& text() const { return std::get<std::string>(value_); }

private:
    std::variant<double, std::string> value_;
};

std::string printUsing(std::string_view picture, const std::vector<PrintItem>& items);
std::string printUsing(std::string_view picture, std::initializer_list<PrintItem> items);

}  // namespace kr::rt
