// The command line of kr:
//   kr [--home DIR] [--station NAME] [--date MM/DD/YY] [--time HH:MM:SS]
//      [--headless --keys FILE [--screen-log FILE]]
#pragma once

#include <string>
#include <vector>

namespace kr::session {

struct SessionOptions {
  std::string home;       // empty: KR_HOME
  std::string station;    // empty: KR_STATION, else the installation's only station
  std::string date;       // "MM/DD/YY"; empty: today's date
  std::string time;       // "HH:MM:SS"; empty: the clock
  bool headless = false;  // keys from a key script instead of the terminal
  std::string keys;       // the key script (headless)
  std::string screenLog;  // the screen log (headless, optional)
  bool help = false;
};

// False with a message for an unknown option, a missing value, a date that
// is not a calendar date, a time that is not a time of day, or headless
// options given without each other.
bool parseSessionOptions(const std::vector<std::string>& arguments, SessionOptions& options,
                         std::string& error);

const char* sessionUsage();

// "HH:MM:SS" with hours 00-23, minutes and seconds 00-59.
bool isTimeOfDay(const std::string& text);

}  // namespace kr::session
