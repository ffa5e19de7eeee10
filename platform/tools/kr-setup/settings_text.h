// The text of kr.conf as kr-setup writes it: a new installation's settings
// from the install folder's kr.conf with the program directory filled in, and
// the [company CODE] and [station NAME] sections added at the end of an
// existing file, whose other lines stay as they are.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/dos/installation_settings.h"

namespace kr::setup {

// False with a message when the text does not hold the program directory mark.
bool newSettingsText(std::string_view defaults, std::string_view programDirectory, std::string& text,
                     std::string& error);

void appendCompany(std::string& text, std::string_view code, std::string_view name);
void appendStation(std::string& text, const rt::StationSettings& station);

// The names of a new station's directories: the user directory "USER" + n and
// the work directory "WORK" + n in three digits, for the smallest station
// number n from 1 whose two names no station, company or installation
// directory of `settings` uses already (an installation without settings yet:
// `settings` is null). False when all 999 numbers are taken.
bool chooseStationDirectories(const rt::InstallationSettings* settings, std::string_view newCompany,
                              rt::StationSettings& station);

// "S" + the smallest number from 1 that is not a station's name.
std::string defaultStationName(const rt::InstallationSettings* settings);

}  // namespace kr::setup
