// Setting a session up before the menu's first start: the installation
// directory, the station, the processing date, and the environment the
// session's programs inherit.
//
// Environment of the programs:
//   KR_HOME, KR_STATION   the installation and the station
//   KR_DATE, KR_TIME      the fixed clock, set only when --date / --time are
//                         given ("MM/DD/YY", "HH:MM:SS"): the run time's clock
//                         answers them instead of the machine's
//   KR_KEYS, KR_SCREEN_LOG, KR_KEYS_STATE
//                         headless runs only: the key script, the screen log
//                         and the script position shared by the session and
//                         its programs (stations/NAME.keystate); every session
//                         starts the script afresh and the log empty; removed
//                         for terminal runs
//   KR_CHAIN_FD           never: a session's first program is not chained
#pragma once

#include <string>

#include "platform/runtime/dos/installation_settings.h"
#include "platform/tools/kr/session_options.h"

namespace kr::session {

// --home, else KR_HOME, as an absolute path.
bool resolveHome(const std::string& option, std::string& home, std::string& error);

// --station, else KR_STATION, else the installation's only station; it must
// be a station of the installation. Upper case.
bool chooseStation(const std::string& option, const rt::InstallationSettings& settings, std::string& station,
                   std::string& error);

// Today's date from the machine's clock as "MM/DD/YY".
std::string todaysDate();

// <home>/stations/<STATION>.lock and .keystate.
std::string stationLockPath(const std::string& home, const std::string& station);
std::string keyStatePath(const std::string& home, const std::string& station);

// Sets and removes the variables above in this process, so that the
// session's own screen and every program it starts see them.
bool prepareEnvironment(const SessionOptions& options, const std::string& home, const std::string& station,
                        std::string& error);

}  // namespace kr::session
