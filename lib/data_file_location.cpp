// The data-file location rule of the library.
#include "lib/data_file_location.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace kr::lib {
namespace {

// Decides from a data file's name which directory it lives in and which owner name opens it. The
// second overload gathers the directories and drives from the installation and station settings,
// then hands over to the first, which applies the rule. Names are compared in upper case, so the
// rule does not depend on how the caller typed them.
std::string upper(std::string_view s) {
    std::string u(s);
    std::transform(u.begin(), u.end(), u.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return u;
}

}  // namespace

FileLocation GetFilePathAndOwner(std::string_view name, std::string_view owner,
                                 const SuiteLocations& where) {
    const std::string upperName = upper(name);
    // A name shorter than four characters is taken whole and so matches no extension.
    const std::string ext = upperName.size() >= 4 ? upperName.substr(upperName.size() - 4) : upperName;

    FileLocation loc;
    if (ext == ".DDF") {
        if (where.dictionaryOwner.empty())
            throw std::runtime_error(
                "the installation setting for the data-dictionary owner name is missing");
        loc.owner = where.dictionaryOwner;
    } else {
        loc.owner = std::string(owner);
    }
    // The owner ends in a NUL even when empty, so its length is one more than the text.
    loc.owner.push_back('\0');

    // A name with its own drive keeps an empty path, but the owner is already set.
    if (upperName.find(':') != std::string::npos) return loc;

    const std::string& base = where.baseDirectory;
    // Cuts off the drive, so C:\SUITE becomes \SUITE and can follow another drive letter.
    const std::string baseWithoutDrive = base.size() > 2 ? base.substr(2) : std::string();
    const bool hasDot = upperName.find('.') != std::string::npos;
    const std::string prefix = upperName.substr(0, 2);

    if (ext == ".ZDF" || ext == ".DDF") {
        loc.path = where.driveFor("LOW") + baseWithoutDrive + "\\RESOURCE";
    } else if (prefix == "SX" && !hasDot) {
        // This test must precede the next one, which would send every name without a dot to the
        // company directory.
        loc.path = base + "\\" + where.userDirectory;
    } else if (!hasDot || (prefix == "GL" && upperName.find(".TMP") == std::string::npos)) {
        loc.path = where.driveFor(prefix) + baseWithoutDrive + "\\" + where.currentCompany;
    } else {
        // GLSUM.TMP ends here, with the drive looked up under GLW, while GLSUM.DAT goes to the
        // company directory.
        loc.path = where.driveFor(prefix + "W") + baseWithoutDrive + "\\" + where.workDirectory;
    }
    return loc;
}

FileLocation GetFilePathAndOwner(std::string_view name, std::string_view owner,
                                 const rt::InstallationSettings& settings,
                                 const rt::StationSettings& station) {
    SuiteLocations where;
    where.baseDirectory = settings.baseDirectory();
    where.driveFor = [&settings](std::string_view key) {
        return std::string(1, settings.driveFor(key)) + ":";
    };
    where.userDirectory = station.userDirectory;
    where.workDirectory = station.workDirectory;
    where.currentCompany = station.company;
    // The dictionary owner is demanded for .DDF names only, so other files can be located without
    // that setting.
    if (upper(name).ends_with(".DDF")) {
        std::string error;
        if (!settings.requireDictionaryOwner(where.dictionaryOwner, error)) throw std::runtime_error(error);
    }
    return GetFilePathAndOwner(name, owner, where);
}

}  // namespace kr::lib
