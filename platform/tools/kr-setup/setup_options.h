// The command line of kr-setup:
//   kr-setup --home DIR [--company CODE] [--name "FIRM NAME"] [--station NAME] [--demo]
#pragma once

#include <string>
#include <vector>

namespace kr::setup {

inline constexpr const char* kDefaultCompany = "DEMO";

struct SetupOptions {
  std::string home;     // the installation directory (made when missing)
  std::string company;  // DOS name, upper case; DEMO when not given
  std::string name;     // the firm name; "<CODE> COMPANY" when not given
  std::string station;  // DOS name, upper case; empty: the default station
  bool demo = false;    // the new company gets the demo's bank book
  bool help = false;
};

// False with a message for an unknown option, a missing value, a company code
// or station name that is not a DOS name ([A-Z0-9_], 1-8 characters; lower
// case is taken as upper case) or a firm name that is not 1-50 printable
// characters.
bool parseSetupOptions(const std::vector<std::string>& arguments, SetupOptions& options, std::string& error);

const char* setupUsage();

// [A-Z0-9_], 1-8 characters.
bool isDosName(const std::string& text);

}  // namespace kr::setup
