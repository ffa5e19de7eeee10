// Where the programs look for each file of the installation, as DOS paths:
// the directory rule of the file slots (with the menu's reading of general
// ledger names), for one company and one station, and the fixed directories
// of the installation under the base directory.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/dos/installation_settings.h"

namespace kr::setup {

// Which directory a file of the slots lies in.
enum class FileHome {
  Company,  // a name without "." (and general ledger names but work files)
  Work,     // a name with "."
  User,     // a system manager's name with "."
};

FileHome fileHomeOf(std::string_view dosName);

struct Placement {
  std::string company;        // company code
  std::string userDirectory;  // the station's user directory name
  std::string workDirectory;  // the station's work directory name
};

// "C:\SUITE\DEMO" for KRONE: the drive from the module's drive letters, the
// data root and the directory of the file's kind.
std::string directoryFor(std::string_view dosName, const rt::InstallationSettings& settings,
                         const Placement& where);

// The installation's own directories: the template directory (data root +
// "\DATA" on the start drive), the help directory and the resource directory
// (on the "LOW" drive).
std::string templateDirectory(const rt::InstallationSettings& settings);
std::string helpDirectory(const rt::InstallationSettings& settings);
std::string resourceDirectory(const rt::InstallationSettings& settings);

// Directory names under the data root that belong to the installation and so
// cannot be a company's or a station's.
bool isReservedDirectoryName(std::string_view name);

}  // namespace kr::setup
