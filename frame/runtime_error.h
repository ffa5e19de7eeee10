// A run-time error: what the run time raises when a statement fails (a plain
// file that cannot be opened, a bad argument, an overflow). The program's error
// trap shows it and lets the user repeat the failing step or leave.
#pragma once

#include <stdexcept>
#include <string>

namespace kr::frame {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, std::string place, const std::string& what)
        : std::runtime_error(what), number_(number), place_(std::move(place)) {}
    int number() const { return number_; }
    const std::string& place() const { return place_; }

private:
    int number_;
    std::string place_;
};

// The run time's text for the error number of a file statement ("Disk full"
// for 61, "Device I/O error" for 57, ...).
std::string RuntimeErrorText(int number);

}  // namespace kr::frame
