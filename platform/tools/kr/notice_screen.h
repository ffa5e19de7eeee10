// The session's own screen: the notice that a requested program is not
// available, drawn with the run time's screen services (so a headless run logs
// it in the screen log) and held until Enter or Esc.
#pragma once

#include <string_view>

#include "platform/runtime/dos/installation_settings.h"

namespace kr::session {

// "NOT AVAILABLE" and "The program NAME is not installed on this system." in
// the station's colours. When no screen can be started the notice goes to
// standard error instead.
void showNotAvailable(std::string_view program, const rt::AreaDefaults& colours);

}  // namespace kr::session
