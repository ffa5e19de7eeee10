// Building and extending the text of kr.conf.
#include "platform/tools/kr-setup/settings_text.h"

#include "platform/tools/kr-setup/file_placement.h"
#include "platform/tools/kr-setup/install_source.h"

namespace kr::setup {
namespace {

// Extends kr.conf as plain text and picks free names for a station. The append functions add a
// section at the end and leave the text before it alone, apart from a missing last line break. A
// station must have its directories from chooseStationDirectories before appendStation writes
// them. Values are not checked here; setUp parses the finished text.
void endWithLineBreak(std::string& text) {
  if (!text.empty() && text.back() != '\n') text += '\n';
}

bool directoryNameTaken(const rt::InstallationSettings* settings, std::string_view newCompany,
                        const std::string& name) {
  // The new company is compared separately because the settings do not hold it yet. Without
  // settings, as in a new installation, nothing else can be taken.
  if (isReservedDirectoryName(name) || name == newCompany) return true;
  if (settings == nullptr) return false;
  if (settings->company(name) != nullptr) return true;
  for (const rt::StationSettings& s : settings->stations()) {
    if (s.userDirectory == name || s.workDirectory == name) return true;
  }
  return false;
}

std::string threeDigits(int n) {
  std::string digits = std::to_string(n);
  // Needs n from 0 to 999, as a longer number would make the unsigned count wrap round. 7 gives
  // "007".
  return std::string(3 - digits.size(), '0') + digits;
}

}  // namespace

bool newSettingsText(std::string_view defaults, std::string_view programDirectory, std::string& text,
                     std::string& error) {
  const std::string_view mark = kProgramDirectoryMark;
  const auto at = defaults.find(mark);
  if (at == std::string_view::npos) {
    error = std::string("the installation's kr.conf has no ") + kProgramDirectoryMark +
            " for the program directory";
    return false;
  }
  // The first mark is replaced; a later one would stay in the text.
  text = std::string(defaults.substr(0, at)) + std::string(programDirectory) +
         std::string(defaults.substr(at + mark.size()));
  return true;
}

void appendCompany(std::string& text, std::string_view code, std::string_view name) {
  endWithLineBreak(text);
  text += "\n[company " + std::string(code) + "]\nname = " + std::string(name) + "\n";
}

void appendStation(std::string& text, const rt::StationSettings& station) {
  endWithLineBreak(text);
  text += "\n[station " + station.name + "]\nuser_directory = " + station.userDirectory +
          "\nwork_directory = " + station.workDirectory + "\ncompany = " + station.company + "\n";
}

bool chooseStationDirectories(const rt::InstallationSettings* settings, std::string_view newCompany,
                              rt::StationSettings& station) {
  for (int n = 1; n <= 999; ++n) {
    const std::string user = "USER" + std::to_string(n);
    const std::string work = "WORK" + threeDigits(n);
    // Both names carry one number, so if either is taken both are passed over: with USER1 and
    // WORK002 in use, the station gets USER3 and WORK003.
    if (directoryNameTaken(settings, newCompany, user) || directoryNameTaken(settings, newCompany, work)) continue;
    station.userDirectory = user;
    station.workDirectory = work;
    return true;
  }
  return false;
}

std::string defaultStationName(const rt::InstallationSettings* settings) {
  // Needs no upper limit, since the settings hold a finite number of stations. Without settings
  // the answer is "S1".
  for (int n = 1;; ++n) {
    const std::string name = "S" + std::to_string(n);
    if (settings == nullptr || settings->station(name) == nullptr) return name;
  }
}

}  // namespace kr::setup
