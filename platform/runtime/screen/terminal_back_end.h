// The terminal back end: the screen drawn with ncursesw on the controlling
// terminal (CP437 shown as Unicode under a forced UTF-8 LC_CTYPE, DOS colours
// as the terminal's), keys read raw so that Ctrl+Q, Ctrl+\ and Ctrl+] arrive
// as codes and raise no signal, and the terminal put back in order when the
// program ends or is killed.
#pragma once

#include "platform/runtime/screen/back_end.h"

#include <memory>
#include <string>

namespace kr::rt {

// Nothing, with a message, when standard input and output are not a
// terminal, no UTF-8 locale exists or the terminal cannot be started.
std::unique_ptr<ScreenBackEnd> makeTerminalBackEnd(std::string& error);

}  // namespace kr::rt
