// Parsing and checking kr's command line.
#include "platform/tools/kr/session_options.h"

#include <cctype>

#include "platform/runtime/values/dates.h"

namespace kr::session {
namespace {

// Reads kr's arguments in one pass and then checks the values and their combination. Everything
// collects in a local SessionOptions that is copied to the caller after the last check, so a
// refused command line leaves the caller's options as they were. twoDigits indexes two characters
// without a length check of its own, so isTimeOfDay tests the length before calling it.
bool twoDigits(const std::string& text, std::size_t at, int highest) {
  if (!std::isdigit(static_cast<unsigned char>(text[at])) || !std::isdigit(static_cast<unsigned char>(text[at + 1])))
    return false;
  return (text[at] - '0') * 10 + (text[at + 1] - '0') <= highest;
}

}  // namespace

const char* sessionUsage() {
  return "usage: kr [--home DIR] [--station NAME] [--date MM/DD/YY] [--time HH:MM:SS]\n"
         "          [--headless --keys FILE [--screen-log FILE]]\n";
}

bool isTimeOfDay(const std::string& text) {
  // The length test must stay first, as the indexing relies on it. "1:00:00" fails there with
  // seven characters, and "24:00:00" fails on 24 > 23.
  return text.size() == 8 && text[2] == ':' && text[5] == ':' && twoDigits(text, 0, 23) &&
         twoDigits(text, 3, 59) && twoDigits(text, 6, 59);
}

bool parseSessionOptions(const std::vector<std::string>& arguments, SessionOptions& options,
                         std::string& error) {
  SessionOptions parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // Help does not stop the parse: "--help --headless" is still refused for want of --keys.
    if (option == "--help" || option == "-h") {
      parsed.help = true;
      continue;
    }
    if (option == "--headless") {
      parsed.headless = true;
      continue;
    }
    std::string* target = nullptr;
    if (option == "--home") target = &parsed.home;
    if (option == "--station") target = &parsed.station;
    if (option == "--date") target = &parsed.date;
    if (option == "--time") target = &parsed.time;
    if (option == "--keys") target = &parsed.keys;
    if (option == "--screen-log") target = &parsed.screenLog;
    if (target == nullptr) {
      error = "unknown option \"" + option + "\"";
      return false;
    }
    // An empty value is refused like a missing one, because an empty field in SessionOptions means
    // the option was not given.
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      error = option + " needs a value";
      return false;
    }
    *target = arguments[++i];
  }
  // Checked after the loop, so when an option is repeated its last value is the one that counts.
  if (!parsed.date.empty() && !rt::StoredDate::fromSlashText(parsed.date)) {
    error = "--date must be a date MM/DD/YY of the calendar, not \"" + parsed.date + "\"";
    return false;
  }
  if (!parsed.time.empty() && !isTimeOfDay(parsed.time)) {
    error = "--time must be a time of day HH:MM:SS, not \"" + parsed.time + "\"";
    return false;
  }
  if (parsed.headless && parsed.keys.empty()) {
    error = "--headless needs --keys FILE";
    return false;
  }
  if (!parsed.headless && (!parsed.keys.empty() || !parsed.screenLog.empty())) {
    error = "--keys and --screen-log belong to --headless";
    return false;
  }
  options = parsed;
  return true;
}

}  // namespace kr::session
