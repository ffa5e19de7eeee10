// A run-time error: what the run time raises when a statement fails (a plain
// file that cannot be opened, a bad argument, an overflow). The program's error
// trap shows it and lets the user repeat the failing step or leave.
#pragma once

#include "platform/runtime/dos/dos_errors.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace kr::frame {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, std::string place, const std::string& what)
        : std::runtime_error(what), number_(number), place_(std::move(place)) {}
    // A file statement's error, with the run time's own text for its number.
    RuntimeError(int number, std::string place) : RuntimeError(number, std::move(place), rt::dos_error::text(number)) {}
    int number() const { return number_; }
    const std::string& place() const { return place_; }

private:
    int number_;
    std::string place_;
};

}  // namespace kr::frame
