// Where a data file lies, found from its name alone, and the record-manager
// owner name to open it with (the zoom window's files, which are not opened by
// slot).
#pragma once

#include "platform/runtime/dos/installation_settings.h"

#include <functional>
#include <string>
#include <string_view>

namespace kr::lib {

// The suite's directory services the location rule is composed from.
struct SuiteLocations {
    std::string baseDirectory;  // begins with a drive letter and ":" ("C:\VELT")
    // Drive ("D:") configured for a key: a module code ("KR"), a module code
    // + "W" for its work files ("KRW"), or "LOW" for the resource files.
    std::function<std::string(std::string_view key)> driveFor;
    std::string userDirectory;   // the station's user directory name
    std::string workDirectory;   // the station's work directory name
    std::string currentCompany;  // the current company's directory name
    // The data-dictionary owner name from the installation settings; empty
    // when the installation does not set it.
    std::string dictionaryOwner;
};

struct FileLocation {
    std::string path;   // directory of the file; empty when the name carries its own drive
    std::string owner;  // owner name + a zero byte
};

// The location rule. `owner` is the owner name the caller passes (normally
// empty). A data-dictionary name (".DDF") without an owner name in the
// settings throws std::runtime_error naming the missing setting.
FileLocation GetFilePathAndOwner(std::string_view name, std::string_view owner,
                                 const SuiteLocations& where);

// The rule over the installation settings, for the station `station` (its
// user and work directories and current company); the owner name setting is
// required only for a data-dictionary name, and its absence throws
// std::runtime_error with the settings reader's message naming it.
FileLocation GetFilePathAndOwner(std::string_view name, std::string_view owner,
                                 const rt::InstallationSettings& settings,
                                 const rt::StationSettings& station);

}  // namespace kr::lib
