// What the screen services hand to a back end: the screen model to show and
// the keys to read. The terminal back end draws on a real terminal; the
// headless one reads a key script and writes the screen log.
#pragma once

#include "platform/runtime/screen/cell_buffer.h"
#include "platform/runtime/screen/key_codes.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace kr::rt {

// Everything a program sees on its screen.
struct ScreenModel {
    CellBuffer cells;
    int cursorRow = 1;
    int cursorColumn = 1;
    bool cursorVisible = true;
};

class ScreenBackEnd {
public:
    virtual ~ScreenBackEnd() = default;

    // The screen as it stands now (terminal: drawn; headless: nothing).
    virtual void show(const ScreenModel& model) = 0;
    // The program waits for a key: shows the screen (terminal) or logs it
    // (headless), then returns the first key typed ahead or else the next one
    // read. Headless, the end of the script ends the process here.
    virtual Key waitKey(const ScreenModel& model, std::deque<Key>& typeAhead) = 0;
    // Keys typed and waiting, without waiting (terminal only; headless never
    // reads its script here).
    virtual void collectTypedKeys(std::deque<Key>& into) = 0;
    // Drops what is typed ahead and not yet collected.
    virtual void dropTypedKeys() = 0;
    // The non-waiting key check, when nothing is typed ahead: a key the back
    // end hands to it alone (headless: a <Poll KEY> of the script), once.
    virtual std::optional<Key> pollKey() { return std::nullopt; }
    virtual void bell() = 0;
    // Ends the back end: `forChain` keeps the terminal as it is for the next
    // program.
    virtual void end(bool forChain) = 0;

    // The back end's part of the chain state.
    virtual std::string exportState() const = 0;
    virtual bool importState(std::string_view bytes, std::string& error) = 0;
};

}  // namespace kr::rt
