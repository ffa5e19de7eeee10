// The modal message box: a framed message in the middle of the screen that
// stays until the user presses Esc, after which the screen is as before.
#pragma once

#include "platform/runtime/dos/comm_area.h"

#include <string_view>

namespace kr::lib {

// ShowMessageBox: the message is a sequence of lines each ended by "~" (text
// after the last "~" is not shown; "~~" gives a blank line). An empty message
// does nothing. While the box is up, byte 502 of the area is 2; it gets its
// value back afterwards, and the whole screen is put back.
//
// The box is as wide as the longest line + 4 (at least 33, at most the
// screen), holds at most the 21 lines that fit on the screen, and has the
// legend "Esc=Continue" in its footer line. Every key but Esc beeps.
void ShowMessageBox(rt::CommunicationArea& area, std::string_view message);

}  // namespace kr::lib
