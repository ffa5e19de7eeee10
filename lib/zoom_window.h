// The zoom window: a scrolling look-up list over any record-manager file,
// described by a zoom definition file, from which the user picks a record;
// the value built from the chosen record is handed back.
#pragma once

#include "lib/data_file_location.h"
#include "platform/runtime/dos/comm_area.h"

#include <functional>
#include <string>
#include <string_view>

namespace kr::lib {

// The file number the window reads its files on: first the zoom definition
// file, then the data file, both opened read-only.
inline constexpr int ZoomFileNumber = 45;

// The help context of the window while it is open.
inline constexpr int ZoomHelpContext = 995;

// What the window needs from the program that opens it.
struct ZoomServices {
    // The station's communication area: byte 502 while the window is up, the
    // zoom definition file's name at bytes 224-231.
    rt::CommunicationArea* area = nullptr;
    // The data-file location rule (GetFilePathAndOwner) for a file name: the
    // window opens path + "\" + name, or the name alone when the path is empty.
    std::function<FileLocation(std::string_view name)> locate;
    // The run time's record-manager service with DOS paths in the Open key
    // (Program::CallRecordManager).
    std::function<int(int op, std::string& key, int keyNumber, std::string& data, int fileNumber)>
        recordManager;
    // Whether this station may make zoom definitions. The definition utility
    // VQZOOM is not part of this system: where a definition would be made,
    // the window says that the utility is not installed instead.
    bool mayDefineZoom = true;
};

// The message boxes of the window.
inline constexpr std::string_view ZoomNoRecordsText = "Zoom Window: No matching records on file.~";
inline constexpr std::string_view ZoomIllegalOptionText = "Illegal option passed to Zoom.~";
// The definition utility's notice: "Zoom not defined for "NAME".~" (when a
// record is missing) and then these lines.
inline constexpr std::string_view ZoomUtilityMissingText =
    "The zoom definition utility VQZOOM~is not installed on this system.~";
// A chosen record that is no longer on file (another station deleted it
// while the list was shown); nothing is returned.
inline constexpr std::string_view ZoomRecordGoneText =
    "The chosen record is no longer on file.~It may have been deleted at another station.~";

// ZoomWindow(ZOOMNAME, INITIAL, OPTIONS): shows the window named `zoomName`
// in the zoom definition file and returns the return value of the record the
// user chose with Enter; empty after Esc, after a message that ends the
// window (file not opened, zoom not defined, no records, a malformed
// definition, the chosen record gone) and after a definition request.
//
// `initial` (trailing blanks dropped) positions the list as a typed search
// does. `options` is a sequence of entries, a letter, a character whose code
// is the length of the value, and the value:
//   "F" the complete name of the zoom definition file to use
//   "f" the data file name to use instead of the definition's
//   "R" restriction value: only records whose restriction line begins with it
//   "T" the window title
//   "D" alone (no length, no value): `zoomName` names a definition record
// Any other letter shows "Illegal option passed to Zoom." and the options
// after it are not read.
//
// While the window is up byte 502 of the area is 2 and the help context is
// ZoomHelpContext; both, and the screen, are put back at the end. Keys:
// Up, Down, PgUp, PgDn, Home, End move; Left, Right, Ctrl+Left, Ctrl+Right
// scroll the lines sideways; letters, digits, blank and Backspace search;
// Enter chooses; Esc cancels; Alt+Z asks for a definition. Refused keys beep.
std::string ZoomWindow(const ZoomServices& services, std::string_view zoomName, std::string_view initial,
                       std::string_view options);

}  // namespace kr::lib
