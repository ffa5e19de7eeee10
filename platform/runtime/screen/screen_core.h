// The one screen of the process behind the free screen services: the model,
// the back end, the keys typed ahead, the current colours and the settings.
// Only the files of this folder use it.
#pragma once

#include "platform/runtime/screen/back_end.h"
#include "platform/runtime/screen/screen.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace kr::rt::detail {

struct ScreenCore {
    ScreenModel model;
    std::unique_ptr<ScreenBackEnd> backEnd;
    screen::BackEnd kind = screen::BackEnd::Headless;
    std::deque<Key> typeAhead;
    std::uint8_t attribute = 0x07;
    Palette palette;
    std::uint8_t keptForShadow = 0x07;
    long pauseMicrosPerPass = 0;
    std::string programName;
};

// The running screen; a program that calls a service before starting one
// gets a headless screen without keys, so its first key wait stops it with
// the script-ended error.
ScreenCore& core();

// Installs a started back end as the running screen.
void install(std::unique_ptr<ScreenBackEnd> backEnd, screen::BackEnd kind, std::string_view programName,
             long pauseMicrosPerPass);

// Shows the screen after a change (terminal; headless keeps it for the log).
void changed();

// The cursor shown or hidden (the input field shows it for its input).
void setCursorVisible(bool visible);

// The next key of a key wait.
Key waitKey();

}  // namespace kr::rt::detail
