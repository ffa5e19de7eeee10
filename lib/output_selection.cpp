// The output selection's screen: device list, disk file-name prompt, printer
// list, and the opening of the report output.
#include "lib/output_selection.h"

#include "frame/runtime_error.h"
#include "lib/pick_list.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/dos/dos_names.h"

#include <cctype>

namespace kr::lib {
namespace {

// The cast to unsigned char is needed because toupper is undefined for the negative values a plain
// char can hold.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string legend() {
    return std::string("<Home> <End> <") + static_cast<char>(24) + "> <" + static_cast<char>(25) +
           ">=Move Window,   <Enter>=Select,   <Esc>=Return to Menu";
}

}  // namespace

// The length and "." tests come before the DOS name check because SelectOutput appends the
// extension itself: "REPORT" goes on to canonicalDosName, while "REPORT.A" and the nine-letter
// "QUARTERLY" are refused here.
bool IsDiskOutputName(std::string_view name) {
    if (name.empty() || name.size() > 8 || name.find('.') != std::string_view::npos) return false;
    return !rt::canonicalDosName(name).empty();
}

// An empty text only blanks the row, which is how SelectOutput takes down the initializing text
// when a printer fails.
void ShowBottomMessage(std::string_view text) {
    rt::SelectWindowHighlight();
    rt::PrintAt(25, 1, std::string(80, ' '));
    if (!text.empty()) {
        rt::SelectWindowColours();
        rt::PrintAt(25, 1, text);
    }
}

// The block and the routes are held by reference, so both must outlive the selector. Pause starts
// as the run time's own pause and can be replaced afterwards.
OutputSelector::OutputSelector(frame::CommonBlock& block, const PrinterRoutes& routes)
    : Pause([](long passes) { rt::Pause(passes); }), block_(block), routes_(routes) {}

rt::InputResult OutputSelector::Prompt(int row, int column, std::string_view prompt, int length,
                                       std::string_view title) {
    // Built from the two fields on each call, so a value set by ClearMessageRow or by a printer
    // failure applies to every later prompt of this object.
    const rt::InputOptions options{firstOption_, 0, 0, fourthOption_};
    return rt::InputField(row, column, prompt, length, options, "", title, block_.HelpContext, block_.KeyCode,
                          block_.KeyEnter, block_.KeyEscape);
}

// Empties the caller's message as well as the row, so a width code held in it must be saved first.
// The zero length makes this a prompt without an input field's width.
void OutputSelector::ClearMessageRow(std::string& message, std::string_view title) {
    message.clear();
    fourthOption_ = 1;
    Prompt(25, 0, message, 0, title);
}

// Each pass of the loop reads the width code from message, shows the device list and then either
// opens a file or sets up a printer. Since message is reused for legends and prompts, every path
// that starts another pass first puts keptCode back into it.
void OutputSelector::SelectOutput(std::string_view title, std::string& message, std::string& keptCode,
                                  OutputSelectionTable& items, int& fileNumber, int& widthMode, int& device,
                                  int& linesPerPage, int& pageLength, int& choice, int& printer) {
    // The fourth device: its text, and the extension of its files.
    const std::string callersFourth = items.device[3];
    std::string fourthShown = callersFourth;
    std::string fourthExtension = ".OUT";
    // A worksheet text may carry its extension after a comma: "Worksheet,123" is listed as
    // "Worksheet" and its files end in ".123". Without a comma the whole text is listed and ".WKS"
    // is used.
    if (upper(callersFourth).find("WORKSHEET") != std::string::npos) {
        fourthExtension = ".WKS";
        const auto comma = callersFourth.find(',');
        if (comma != std::string::npos) {
            fourthShown = callersFourth.substr(0, comma);
            fourthExtension = "." + callersFourth.substr(comma + 1);
        }
    }
    if (fileNumber == 0) fileNumber = 15;
    // The list shows the shortened fourth text, so the caller's full text is put back on return; a
    // later call then finds the comma and extension again.
    const auto finish = [&] { items.device[3] = callersFourth; };

    for (;;) {
        rt::HideCursor();
        std::string listTitle = "OUTPUT SELECTION ";
        if (message == "W") {
            listTitle += "(Wide):";
            widthMode = 2;
        } else if (message == "S") {
            listTitle += "(Special): ";
            widthMode = 3;
        } else {
            // Any other code, an empty one included, counts as narrow. The mode set here later
            // picks the printer's width string.
            listTitle += "(Narrow):";
            widthMode = 1;
        }
        // Must come before ClearMessageRow, which empties message.
        keptCode = message;
        items.device[0] = "PRINTER";
        items.device[1] = "SCREEN";
        items.device[2] = "DISK";
        items.device[3] = fourthShown;

        ClearMessageRow(message, title);
        message = legend();
        rt::WriteStatusLine(3, message);
        std::string deviceState;
        choice = PickList(PickListOptions{0, 0, 10, 99, listTitle}, items.device, deviceState);
        if (choice == 0) return finish();
        device = choice;

        std::string fileName;
        if (device == 2) {
            fileName = "SCRN.TMP";
            pageLength = block_.OutputPageLength[1];
            linesPerPage = pageLength - 2;
        } else if (device == 3 || device == 4) {
            // A break inside the prompt loop leaves only that loop, so this flag carries the wish
            // to return to the device list out to the outer one.
            bool restart = false;
            std::string_view prompt = DiskNamePrompt;
            for (;;) {
                rt::SetColours(block_.NormalForeground, block_.NormalBackground);
                rt::PrintAt(25, 1, std::string(79, ' '));
                rt::MoveCursor(25, 1);
                rt::AlertSound();
                message = prompt;
                const rt::InputResult r = Prompt(25, 1, message, 8, title);
                // Esc, or Enter with nothing typed, goes back to the device list instead of ending
                // the selection.
                if (r.answer == block_.KeyEscape || r.answer == block_.KeyEnter || r.answer.empty()) {
                    restart = true;
                    break;
                }
                if (IsDiskOutputName(r.answer)) {
                    // "sales" becomes SALES.OUT for the disk, or SALES.123 for a fourth device
                    // whose extension is ".123".
                    fileName = upper(r.answer) + (device == 3 ? ".OUT" : upper(fourthExtension));
                    break;
                }
                prompt = BadDiskNamePrompt;  // refused: asked again, nothing opened
            }
            if (restart) {
                message = keptCode;
                continue;
            }
            pageLength = block_.OutputPageLength[2];
            linesPerPage = pageLength - 5;
        }

        // Only the screen and disk branches set a name; an empty one means the printer was chosen.
        if (!fileName.empty()) {
            const std::string path =
                block_.FileDirectory[0] + block_.DataDirectory + block_.SubDirectory[1] + "\\" + fileName;
            block_.ProgramParameter() = "SXVIEW " + path;
            rt::dos().files.close(fileNumber);
            const int error = rt::dos().files.openSequential(fileNumber, path, rt::PlainFileMode::Output);
            // A file that fails to open ends the selection with an error, whereas a printer that
            // fails to open leads back to the device list.
            if (error != 0) throw frame::RuntimeError(error, "OPEN " + path);
            return finish();
        }

        // The printer.
        int p = 1;
        // With exactly one printer there is nothing to choose, and entry 1 is taken without a
        // list.
        if (block_.PrinterCount != 1) {
            // The printer table counts from 1 and the list column from 0; the limit of 50 is the
            // size of that column.
            for (int i = 1; i <= block_.PrinterCount && i <= 50; ++i)
                items.printer[static_cast<std::size_t>(i - 1)] = block_.PrinterEntry[1][static_cast<std::size_t>(i)];
            ClearMessageRow(message, title);
            message = legend();
            rt::WriteStatusLine(3, message);
            // Uses the state the device list returned, so that list stays visible behind the
            // printer list.
            RedrawPickList(8, 10, listTitle, items.device, deviceState);
            std::string printerState;
            const int count = block_.PrinterCount < 1 ? 0 : (block_.PrinterCount > 50 ? 50 : block_.PrinterCount);
            p = PickList(PickListOptions{0, 0, 10, 99, SelectPrinterTitle},
                         std::span<const std::string>(items.printer.data(), static_cast<std::size_t>(count)),
                         printerState);
            // Esc here returns to the device list, not to the caller.
            if (p == 0) {
                choice = 0;
                message = keptCode;
                continue;
            }
        }
        // For printer output choice ends as the printer's number, no longer the device line;
        // device still holds the line.
        printer = choice = p;
        const auto at = static_cast<std::size_t>(p);

        rt::WriteStatusLine(1, message);
        pageLength = block_.PrinterPageLength[at];
        linesPerPage = pageLength - 5;
        const std::string deviceName = block_.PrinterEntry[2][at];
        const std::string& networkPath = block_.PrinterEntry[0][at];
        ShowBottomMessage(InitializingPrinterText);

        // The port has to be connected before it is opened, because opening it then writes to the
        // route's file. Both steps share status, so either failure gives the same message and
        // retry.
        int status = RedirectPrinter(routes_, deviceName, networkPath);
        if (status == 0) {
            rt::dos().files.close(fileNumber);
            status = rt::dos().files.openSequential(fileNumber, deviceName, rt::PlainFileMode::Output);
        }
        if (status != 0) {
            ShowBottomMessage("");
            const std::string shown = networkPath.empty() ? deviceName : networkPath + std::string(2, '\0');
            message = "PRINTER " + shown + " NOT LISTENING";
            rt::AlertSound();
            // Stays set for the rest of this object's life, so later prompts get it too.
            firstOption_ = 1;
            const rt::InputOptions options{firstOption_, 0, 0, fourthOption_};
            rt::InputField(25, 0, message, 0, options, "", title, block_.HelpContext, block_.KeyCode,
                           block_.KeyEnter, block_.KeyEscape);
            Pause(9000);
            message = keptCode;
            continue;
        }
        const auto send = [&](const std::string& codes) {
            const int error = rt::dos().files.write(fileNumber, codes);
            if (error != 0) throw frame::RuntimeError(error, "PRINT #" + std::to_string(fileNumber));
        };
        // Entry 0 goes out first, then the entry numbered by the width mode: code "W" gives mode
        // 2, so entries 0 and 2 are sent.
        send(block_.PrinterCodes[1][0][at]);
        if (widthMode >= 1 && widthMode <= 3) send(block_.PrinterCodes[1][static_cast<std::size_t>(widthMode)][at]);
        return finish();
    }
}

}  // namespace kr::lib
