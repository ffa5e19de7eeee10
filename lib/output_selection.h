// The output selection: asks where a report goes (printer, screen, disk file
// or a fourth device the caller offers), opens the report output under the
// caller's file number and fills the page values. Screen output writes
// SCRN.TMP and disk output NAME.OUT in the station's work directory and
// leave the viewer command in ProgramParameter; printer output lets the user
// pick a printer of the printer table, connects it (printer_routes.h) and
// sends its initialise and width strings.
#pragma once

#include "frame/common_block.h"
#include "lib/printer_routes.h"
#include "platform/runtime/screen/screen.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace kr::lib {

inline constexpr std::string_view DiskNamePrompt = "Specify Disk Output File Name: ";
inline constexpr std::string_view BadDiskNamePrompt = "Not a DOS file name (1-8 letters, digits) - File Name: ";
inline constexpr std::string_view InitializingPrinterText = "INITIALIZING PRINTER";
inline constexpr std::string_view SelectPrinterTitle = "   SELECT PRINTER   ";

// The caller's list table: the device column (lines 1 to 4; line 4 is the
// optional fourth device) and the printer-name column.
struct OutputSelectionTable {
    std::array<std::string, 4> device{};
    std::array<std::string, 50> printer{};
};

// Whether a typed disk output name is a DOS file name without extension: 1
// to 8 letters, digits or DOS name punctuation.
bool IsDiskOutputName(std::string_view name);

// Row 25 blanked in the window highlight colours, then TEXT from column 1 in
// the window colours.
void ShowBottomMessage(std::string_view text);

class OutputSelector {
public:
    OutputSelector(frame::CommonBlock& block, const PrinterRoutes& routes);

    // Where the run time pauses after the "NOT LISTENING" message (tests
    // look at the screen there).
    std::function<void(long passes)> Pause;

    // Arguments as the report programs pass them; see the header comment.
    // `message` in: the width code ("W" wide, "S" special, else narrow).
    // choice comes back 0 after Esc at the device list. A file that cannot
    // be opened raises frame::RuntimeError.
    void SelectOutput(std::string_view title, std::string& message, std::string& keptCode,
                      OutputSelectionTable& items, int& fileNumber, int& widthMode, int& device,
                      int& linesPerPage, int& pageLength, int& choice, int& printer);

private:
    rt::InputResult Prompt(int row, int column, std::string_view prompt, int length, std::string_view title);
    void ClearMessageRow(std::string& message, std::string_view title);

    frame::CommonBlock& block_;
    const PrinterRoutes& routes_;
    // The prompt's option numbers that persist between calls in one run.
    int firstOption_ = 0;
    int fourthOption_ = 0;
};

}  // namespace kr::lib
