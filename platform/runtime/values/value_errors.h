// Run-time errors of the value services: a number that does not fit its stored
// form, and a print picture the run time cannot print. Both carry the run
// time's error number so the program's error trap can show it.
#pragma once

#include <stdexcept>
#include <string>

namespace kr::rt {

inline constexpr int kErrorIllegalFunctionCall = 5;
inline constexpr int kErrorOverflow = 6;
inline constexpr int kErrorTypeMismatch = 13;

// A value too large (or not a number) for the form it is stored or printed in:
// an MBF single or double, a 16-bit integer.
class NumberOverflow : public std::overflow_error {
public:
    explicit NumberOverflow(const std::string& what) : std::overflow_error(what) {}
    int number() const { return kErrorOverflow; }
};

// A picture that is not one the run time prints, or an item of the wrong kind
// for its field (a text in a "#" field, a number in a "\  \" field).
class PictureError : public std::invalid_argument {
public:
    PictureError(int number, const std::string& what)
        : std::invalid_argument(what), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

}  // namespace kr::rt
