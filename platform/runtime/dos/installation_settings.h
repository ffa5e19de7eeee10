// The installation settings, kr.conf in the installation directory (KR_HOME),
// read and checked against the schema written down in settings_schema.md:
// drives, module drives, base directory, companies, stations, communication
// area defaults, pause length, program directory, secrets, viewer, shell,
// printer devices and installed outside programs.
//
// Sections the schema does not name are kept unread in raw() for their own
// readers; an unknown key in a section of the schema is an error naming its
// line, so a misspelt setting never passes unnoticed. Messages never repeat a
// setting's value.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/dos/ini_file.h"

namespace kr::rt {

inline constexpr const char* kHomeVariable = "KR_HOME";
inline constexpr const char* kStationVariable = "KR_STATION";
inline constexpr const char* kProgramDirectoryVariable = "KR_PROGRAM_DIR";
inline constexpr const char* kSettingsFileName = "kr.conf";

struct ModuleDrives {
  char data = 0;
  char work = 0;
};

struct CompanySettings {
  std::string code;  // DOS name, upper case
  std::string name;
};

struct StationSettings {
  std::string name;           // DOS name, upper case
  std::string userDirectory;  // DOS name
  std::string workDirectory;  // DOS name ending in the three-digit station number
  std::string company;        // code of one of the companies
};

// Values the station's communication area starts with (bytes 13-24, 85,
// 90-93, 97-98); the date comes from the clock or the session's command line.
struct AreaDefaults {
  int normalForeground = 7;
  int normalBackground = 1;
  int spareColour = 0;
  int highlightForeground = 15;
  int markerForeground = 14;
  int attentionForeground = 4;
  int currentLineForeground = 11;
  int cursorStartLine = 6;
  int cursorStopLine = 7;
  int messageDelay = 9000;
  int printCompanyAddress = 1;
  int securityActive = 0;
  int areaByte90 = 0;
  int lockRetryLimit = 3;
  int lockWaitCount = 5000;
  int screenPageLength = 23;
  int diskPageLength = 66;
};

class InstallationSettings {
 public:
  // Reads <home>/kr.conf. Relative host paths in it are taken from home.
  static bool load(const std::string& home, InstallationSettings& out, std::string& error);
  // Reads the file of the installation named by KR_HOME.
  static bool loadFromEnvironment(InstallationSettings& out, std::string& error);
  static bool parse(std::string_view text, const std::string& sourceName, const std::string& home,
                    InstallationSettings& out, std::string& error);

  const std::string& home() const { return home_; }
  const IniFile& raw() const { return raw_; }

  // Drive letter -> absolute host directory.
  const std::map<char, std::string>& drives() const { return drives_; }
  // GetDriveFor: "KR" the module's data drive, "KRW" its work drive, "LOW" the
  // resource drive; a module without drives of its own (or not in the module
  // list) has the system manager's.
  char driveFor(std::string_view key) const;
  ModuleDrives modulesDrives(std::string_view moduleCode) const;
  // The 28 letters of the area's drive table, module by module.
  std::string driveTable() const;

  const std::string& baseDirectory() const { return baseDirectory_; }  // "C:\SUITE"
  const std::string& dataRoot() const { return dataRoot_; }            // "\SUITE"
  char startDrive() const { return baseDirectory_.empty() ? 0 : baseDirectory_[0]; }

  const std::vector<CompanySettings>& companies() const { return companies_; }
  const CompanySettings* company(std::string_view code) const;
  const std::vector<StationSettings>& stations() const { return stations_; }
  const StationSettings* station(std::string_view name) const;

  const AreaDefaults& areaDefaults() const { return area_; }
  int pausePassMicroseconds() const { return pausePassMicroseconds_; }
  // The program directory; KR_PROGRAM_DIR, when set, takes its place.
  std::string programDirectory() const;

  // The data-dictionary owner name, absent when not set; requireDictionaryOwner
  // gives a message naming the setting instead.
  const std::optional<std::string>& dictionaryOwner() const { return dictionaryOwner_; }
  bool requireDictionaryOwner(std::string& owner, std::string& error) const;

  const std::vector<std::string>& viewerCommand() const { return viewerCommand_; }  // empty: no viewer
  bool shellAllowed() const { return shellAllowed_; }
  const std::string& shellProgram() const { return shellProgram_; }  // empty: the user's $SHELL
  const std::map<std::string, std::string>& printerDevices() const { return printers_; }  // "LPT1" -> host
  const std::set<std::string>& outsidePrograms() const { return outsidePrograms_; }
  bool outsideProgramInstalled(std::string_view name) const;

  // <home>/stations/<STATION>.area: the station's communication area file.
  std::string stationAreaPath(std::string_view station) const;

 private:
  static bool fromIni(IniFile ini, const std::string& home, InstallationSettings& out, std::string& error);

  std::string home_;
  IniFile raw_;
  std::map<char, std::string> drives_;
  std::map<std::string, ModuleDrives> moduleDrives_;
  char lowDrive_ = 0;
  std::string baseDirectory_;
  std::string dataRoot_;
  std::vector<CompanySettings> companies_;
  std::vector<StationSettings> stations_;
  AreaDefaults area_;
  int pausePassMicroseconds_ = 100;
  std::string programDirectory_;
  std::optional<std::string> dictionaryOwner_;
  std::vector<std::string> viewerCommand_;
  bool shellAllowed_ = true;
  std::string shellProgram_;
  std::map<std::string, std::string> printers_;
  std::set<std::string> outsidePrograms_;

  friend class SettingsReader;
};

}  // namespace kr::rt
