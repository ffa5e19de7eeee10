// The key script of headless runs: what the program's key waits receive, one
// key per wait, the keys handed to the non-waiting key check instead
// (<Poll KEY>), and the signals by which the scripts of two stations wait for
// each other. The token list is in screen.h.
#pragma once

#include "platform/runtime/screen/key_codes.h"

#include <string>
#include <string_view>
#include <vector>

namespace kr::rt {

struct ScriptStep {
    enum class Kind { Press, Poll, Signal, WaitFor };
    Kind kind = Kind::Press;
    Key key;           // Press, Poll
    std::string name;  // Signal, WaitFor
    int line = 0;      // line of the script, for messages
    bool operator==(const ScriptStep&) const = default;
};

// False with a message naming the line for a token the script language does
// not have, a <Poll> without a key, an unfinished quote or a character that
// CP437 lacks.
bool parseKeyScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace kr::rt
