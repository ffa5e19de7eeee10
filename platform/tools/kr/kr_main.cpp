// kr, the session launcher: prepares the station and runs the module's menu
// with the run requests it leaves, standing in for the suite's run-time loader
// and master menu.
//
//   kr [--home DIR] [--station NAME] [--date MM/DD/YY] [--time HH:MM:SS]
//      [--headless --keys FILE [--screen-log FILE]]
//
// Exit status: 0 when a request ended the session, 1 when the session could
// not start or carry a request out, 2 for a wrong command line, the status of
// a program that ended with one, 128 + the signal of a program killed by one.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/runtime/dos/comm_area.h"
#include "platform/runtime/dos/dos_file_system.h"
#include "platform/runtime/dos/installation_settings.h"
#include "platform/tools/kr/session.h"
#include "platform/tools/kr/session_options.h"
#include "platform/tools/kr/session_setup.h"
#include "platform/tools/kr/station_area.h"
#include "platform/tools/kr/station_lock.h"

namespace {

int refuse(const std::string& message) {
  std::fprintf(stderr, "kr: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  namespace s = kr::session;
  namespace rt = kr::rt;

  s::SessionOptions options;
  std::string error;
  if (!s::parseSessionOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "kr: %s\n%s", error.c_str(), s::sessionUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(s::sessionUsage(), stdout);
    return 0;
  }

  std::string home;
  if (!s::resolveHome(options.home, home, error)) return refuse(error);
  rt::InstallationSettings settings;
  if (!rt::InstallationSettings::load(home, settings, error))
    return refuse(error + " (an installation is created with kr-setup --home DIR)");
  std::string station;
  if (!s::chooseStation(options.station, settings, station, error)) return refuse(error);

  rt::DosFileSystem programs;
  programs.setProgramDirectory(settings.programDirectory());
  if (programs.programPath(s::kMenuProgram).empty())
    return refuse(std::string("K/R is not installed: the menu program ") + s::kMenuProgram + " is not in " +
                  settings.programDirectory());

  const std::string stations = home + "/stations";
  if (::mkdir(stations.c_str(), 0755) != 0 && errno != EEXIST)
    return refuse("cannot make " + stations + ": " + std::strerror(errno));
  s::StationLock lock;
  switch (lock.take(s::stationLockPath(home, station), error)) {
    case s::StationLock::Result::Taken:
      break;
    case s::StationLock::Result::InUse:
      return refuse("station " + station + " is in use by another session");
    case s::StationLock::Result::Failed:
      return refuse(error);
  }

  if (!s::prepareEnvironment(options, home, station, error)) return refuse(error);
  rt::CommunicationArea area;
  if (!area.attach(settings.stationAreaPath(station), error)) return refuse(error);
  s::clearArea(area);

  s::Session session(settings, area, options.date.empty() ? s::todaysDate() : options.date);
  return session.run();
}
