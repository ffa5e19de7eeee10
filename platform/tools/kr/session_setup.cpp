// Installation directory, station, date and environment of a session.
#include "platform/tools/kr/session_setup.h"

#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/runtime/dos/chain_image.h"

namespace kr::session {
namespace {

// Settles what a session needs before its first program starts. The home directory and station
// come from the option, then the environment, and for the station then the installation's sole
// entry; prepareEnvironment takes both results and writes them back into the process environment,
// which child programs inherit. Functions that can fail return false with a message in `error`.
// prepareEnvironment changes variables as it goes and does not undo them on failure.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Purely textual, so the path need not exist and symbolic links are not followed: "/srv/a/../kr"
// becomes "/srv/kr". If the current directory cannot be found, the path comes back as given.
std::string absolute(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

bool setVariable(const char* name, const std::string& value, std::string& error) {
  if (::setenv(name, value.c_str(), 1) != 0) {
    error = std::string("cannot set ") + name + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

bool resolveHome(const std::string& option, std::string& home, std::string& error) {
  std::string chosen = option;
  if (chosen.empty()) {
    const char* variable = std::getenv(rt::kHomeVariable);
    // A variable that is set but empty counts as not set, since the test below looks at the text
    // alone.
    if (variable != nullptr) chosen = variable;
  }
  if (chosen.empty()) {
    error = std::string("no installation is named: give --home DIR or set ") + rt::kHomeVariable;
    return false;
  }
  // Normalising keeps a trailing slash, so it is stripped afterwards; "/srv/kr/" and "/srv/kr"
  // then give the same station paths. The root "/" is left whole.
  home = absolute(chosen);
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return true;
}

bool chooseStation(const std::string& option, const rt::InstallationSettings& settings, std::string& station,
                   std::string& error) {
  std::string chosen = option;
  if (chosen.empty()) {
    const char* variable = std::getenv(rt::kStationVariable);
    if (variable != nullptr) chosen = variable;
  }
  if (chosen.empty()) {
    // Without a name, a sole station is taken as the settings spell it. None and several stations
    // are both errors, each with its own message.
    if (settings.stations().size() == 1) {
      station = settings.stations().front().name;
      return true;
    }
    error = settings.stations().empty()
                ? "the installation " + settings.home() + " has no station; add one with kr-setup --station NAME"
                : "the installation has several stations: give --station NAME or set " +
                      std::string(rt::kStationVariable);
    return false;
  }
  // Folded before the lookup, so "s2" finds station S2 and the lock and key state paths get one
  // spelling.
  chosen = upper(chosen);
  if (settings.station(chosen) == nullptr) {
    error = "the installation " + settings.home() + " has no station " + chosen;
    return false;
  }
  station = chosen;
  return true;
}

std::string todaysDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  ::localtime_r(&now, &local);
  const auto two = [](int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
  };
  // tm_mon counts from 0 and tm_year from 1900: March 7, 2024 has 2, 7 and 124, which gives
  // "03/07/24".
  return two(local.tm_mon + 1) + "/" + two(local.tm_mday) + "/" + two(local.tm_year % 100);
}

std::string stationLockPath(const std::string& home, const std::string& station) {
  return home + "/stations/" + station + ".lock";
}

std::string keyStatePath(const std::string& home, const std::string& station) {
  return home + "/stations/" + station + ".keystate";
}

bool prepareEnvironment(const SessionOptions& options, const std::string& home, const std::string& station,
                        std::string& error) {
  if (!setVariable(rt::kHomeVariable, home, error) || !setVariable(rt::kStationVariable, station, error))
    return false;
  ::unsetenv(rt::kChainFdVariable);

  // An absent option removes the variable instead of leaving it, so a date inherited from the
  // caller's shell cannot fix the session's clock.
  if (options.date.empty()) {
    ::unsetenv("KR_DATE");
  } else if (!setVariable("KR_DATE", options.date, error)) {
    return false;
  }
  if (options.time.empty()) {
    ::unsetenv("KR_TIME");
  } else if (!setVariable("KR_TIME", options.time, error)) {
    return false;
  }

  if (!options.headless) {
    ::unsetenv("KR_KEYS");
    ::unsetenv("KR_SCREEN_LOG");
    ::unsetenv("KR_KEYS_STATE");
    return true;
  }
  const std::string keys = absolute(options.keys);
  // Tested before the old script position is deleted, so an unreadable script leaves that file in
  // place.
  if (::access(keys.c_str(), R_OK) != 0) {
    error = "cannot read the key script " + keys + ": " + std::strerror(errno);
    return false;
  }
  const std::string state = keyStatePath(home, station);
  // A missing state file is the normal case for a first headless run; other failures are fatal,
  // because an old position would start the script partway through.
  if (std::remove(state.c_str()) != 0 && errno != ENOENT) {
    error = "cannot start the key script afresh (" + state + "): " + std::strerror(errno);
    return false;
  }
  if (!setVariable("KR_KEYS", keys, error) || !setVariable("KR_KEYS_STATE", state, error)) return false;
  if (options.screenLog.empty()) {
    ::unsetenv("KR_SCREEN_LOG");
    return true;
  }
  // The session's screen log starts empty, as its key script starts afresh.
  const std::string log = absolute(options.screenLog);
  // Opening with "w" creates or empties the file and shows at once whether it can be written; the
  // handle is closed again and the path alone is passed on.
  std::FILE* f = std::fopen(log.c_str(), "we");
  if (f == nullptr) {
    error = "cannot write the screen log " + log + ": " + std::strerror(errno);
    return false;
  }
  std::fclose(f);
  return setVariable("KR_SCREEN_LOG", log, error);
}

}  // namespace kr::session
