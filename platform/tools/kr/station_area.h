// What the session writes into the station's communication area: a clean
// area when the session begins, the values the suite fills from the
// installation settings (processing date, colours, cursor, pauses, drive
// table, security switch, lock retries, page lengths) before each start of
// the module's menu, and the default run request, so that a program that
// ends without a request of its own ends the session.
#pragma once

#include <string>

#include "platform/runtime/dos/comm_area.h"
#include "platform/runtime/dos/installation_settings.h"

namespace kr::session {

// Every byte 0.
void clearArea(rt::CommunicationArea& area);

// Bytes 3-24, 52-79, 85, 90-93, 97 and 98. `date` is "MM/DD/YY".
void fillFromSettings(rt::CommunicationArea& area, const rt::InstallationSettings& settings,
                      const std::string& date);

// ExecRequest("SXMENU", "", 100).
void writeDefaultRequest(rt::CommunicationArea& area);

}  // namespace kr::session
