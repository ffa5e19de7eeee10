// Parsing and checking kr-setup's command line.
#include "platform/tools/kr-setup/setup_options.h"

#include <cctype>

namespace kr::setup {
namespace {

// Turns kr-setup's arguments into checked options in one pass over the words followed by checks on
// the collected values. Codes and names are upper-cased before they are tested, and the firm
// name's default is built from the finished company code. The caller's options are assigned only
// on success, so a refused command line leaves them as they were.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The empty test comes first because front() and back() need a character. Bytes above 0x7e are
// refused, so an accented letter in UTF-8 fails.
bool isFirmName(const std::string& text) {
  if (text.empty() || text.size() > 50 || text.front() == ' ' || text.back() == ' ') return false;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7e) return false;
  }
  return true;
}

}  // namespace

const char* setupUsage() {
  return "usage: kr-setup --home DIR [--company CODE] [--name \"FIRM NAME\"] [--station NAME] [--demo]\n"
         "  --demo: the new company gets the demo bank book of install/fixtures/demo\n";
}

// Lower case is refused here; callers upper-case the text first.
bool isDosName(const std::string& text) {
  if (text.empty() || text.size() > 8) return false;
  for (const char c : text) {
    if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
      return false;
  }
  return true;
}

bool parseSetupOptions(const std::vector<std::string>& arguments, SetupOptions& options, std::string& error) {
  SetupOptions parsed;
  // Tells an empty --name, which is refused, from a missing one, which gets the default.
  bool nameGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--help" || option == "-h") {
      parsed.help = true;
      continue;
    }
    if (option == "--demo") {
      parsed.demo = true;
      continue;
    }
    std::string* target = nullptr;
    if (option == "--home") target = &parsed.home;
    if (option == "--company") target = &parsed.company;
    if (option == "--name") target = &parsed.name;
    if (option == "--station") target = &parsed.station;
    if (target == nullptr) {
      error = "unknown option \"" + option + "\"";
      return false;
    }
    if (i + 1 >= arguments.size()) {
      error = option + " needs a value";
      return false;
    }
    *target = arguments[++i];
    if (target == &parsed.name) nameGiven = true;
  }
  // Help needs no --home, but an unknown option or missing value anywhere on the line has already
  // been refused.
  if (parsed.help) {
    options = parsed;
    return true;
  }
  if (parsed.home.empty()) {
    error = "--home DIR is required";
    return false;
  }
  parsed.company = parsed.company.empty() ? std::string(kDefaultCompany) : upper(parsed.company);
  if (!isDosName(parsed.company)) {
    error = "the company code \"" + parsed.company + "\" is not a DOS name (1-8 of A-Z, 0-9, _)";
    return false;
  }
  if (!parsed.station.empty()) {
    parsed.station = upper(parsed.station);
    if (!isDosName(parsed.station)) {
      error = "the station name \"" + parsed.station + "\" is not a DOS name (1-8 of A-Z, 0-9, _)";
      return false;
    }
  }
  // Comes after the upper-casing: "acme" gives "ACME COMPANY". With a code of at most 8 characters
  // the default has at most 16, well within 50.
  if (!nameGiven) parsed.name = parsed.company + " COMPANY";
  if (!isFirmName(parsed.name)) {
    error = "the firm name must be 1-50 printable characters without blanks around them";
    return false;
  }
  options = parsed;
  return true;
}

}  // namespace kr::setup
