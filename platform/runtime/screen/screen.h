// The run time's screen, keyboard, colour and window services: one 80x25
// screen of (CP437 character, DOS attribute) cells per program, drawn by the
// terminal back end (ncursesw) or kept by the headless back end, which reads
// keys from a key script and writes a screen log.
//
// The services are free functions over the one screen of the process; start
// it with screen::start (back end chosen from the environment) or
// screen::startHeadless (tests) before calling them. Rows are 1-25, columns
// 1-80. Text is CP437 bytes; the cell at row 25, column 80 can be written
// without scrolling. Services that use colours of their own (status line,
// input field, screen title) leave the current colours as they found them.
//
// Back-end selection (screen::start):
//   KR_KEYS=<file>        headless, keys from this key script; without it the
//                         terminal back end runs on the controlling terminal
//   KR_SCREEN_LOG=<file>  headless: the screen log, appended to; at every key
//                         wait a line "--- PROGRAM wait N ---" and the 25 rows
//                         as UTF-8 text (trailing blanks dropped)
//   KR_KEYS_STATE=<file>  headless: the script position, the <Poll> keys
//                         passed over and the wait counter are kept in this
//                         file, so that a program started again (not
//                         chained) goes on where the last one stopped
//   KR_SIGNAL_DIR=<dir>   headless: where <Signal NAME> leaves NAME.signal and
//                         <WaitFor NAME> looks for it (default: the script's
//                         directory)
//   KR_WAIT_TIMEOUT=<s>   headless: longest <WaitFor> in seconds (default 60)
//   KR_PAUSE_US=<us>      length of one pass of a timed pause in microseconds
//                         (default 100 on the terminal, 0 headless)
//
// Key script: tokens separated by blanks or line ends; "#" starts a comment to
// the end of the line. <Enter> <Esc> <Tab> <Backspace> <F1>..<F10> <Up> <Down>
// <Left> <Right> <Home> <End> <PgUp> <PgDn> <Ins> <Del> <Ctrl+Left>
// <Ctrl+Right> <Ctrl+Home> <Alt+X> (X a letter, digit, "-" or "="),
// <Ctrl+X> (X a letter, "\" or "]"), "quoted text" typed character by
// character (\" and \\ inside), <Poll KEY> (KEY any of the <...> keys above,
// as in <Poll Esc>), <Signal NAME>, <WaitFor NAME>. Each key wait of the
// program takes exactly one key (typed-ahead keys carried over from the
// previous program first). <Poll KEY> is the key pressed while the program
// works without waiting: CheckKey returns it once, when nothing is typed
// ahead and it stands next in the script (or a key wait passed over it). A
// key wait never takes it: a wait that finds <Poll> keys next passes over
// them to the first key after them, and they stay, in their order, for the
// following CheckKey calls; ClearTypeAhead leaves them too. Signals and
// waits are carried out by key waits only, so CheckKey does not reach a
// <Poll> behind them. A script that ends while the program waits for a
// key stops the run: the message goes to stderr and to the log, and the
// process exits with ScriptEndedExitCode; so does a <WaitFor> that times out
// and a screen log that cannot be written.
#pragma once

#include "platform/runtime/screen/key_codes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kr::rt {

inline constexpr int ScreenRows = 25;
inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenSaveSize = 4000;  // character, attribute per cell, row by row

// ---- keys ----

// Work done before every key wait of the program, whoever waits (the frame
// lets the record manager drop its kept reads, so that a station that sits
// at a prompt holds no database snapshot). An empty function removes it.
void SetBeforeKeyWait(std::function<void()> work);

// Waits for a key; one character per key (codes in key_codes.h). The first
// mode number is the key mode of number_keys.h: in a numeric mode a typed
// character that no number of that kind can hold is refused as it is typed
// (RefuseInput with "NOT A NUMBER") and the next key is read. The other mode
// numbers and the help context are the callers' values; this run time has no
// help window. A refusal reason still shown is cleared when the key comes.
std::string ReadKey(int mode1 = 0, int mode2 = 0, int mode3 = 0, int helpContext = 0);
// A refused key or field: the bell, then ExplainRefusal.
void RefuseInput(std::string_view reason);
// The keys typed ahead dropped (they were meant for what was refused) and the
// reason shown through the program's refusal notice; the next key that
// ReadKey reads clears it again. For a refusal that sounded already (a field
// that flashes after its bell).
void ExplainRefusal(std::string_view reason);
// How the program shows a refusal reason on its message row: called with the
// reason, and with "" to clear it. Without one a refusal only sounds.
void SetRefusalNotice(std::function<void(std::string_view reason)> show);
// Waits for a key; an extended key comes back as a zero character + scan code.
std::string GetRawKey();
// No wait: the waiting key as ReadKey gives it, or "" when none is waiting.
// Headless: type-ahead carried over from the previous program, else a
// <Poll KEY> of the script (see above); the other keys of the script are read
// by key waits only.
std::string CheckKey();
// Drops keys typed ahead (never the headless key script, <Poll> keys included).
void ClearTypeAhead();
// Ends a keystroke-macro playback; this run time plays no macros, so there is
// never one to stop.
void StopKeyPlayback();
// Sounds before a warning or question / on a refused key (terminal bell).
void AlertSound();
void Beep();

// ---- colours, cursor and text ----

// The current colours: DOS foreground 0-15 (16-31 blinking) and background
// 0-15. The attribute byte is background * 16 + foreground (+128 to blink).
void SetColours(int foreground, int background);
std::uint8_t CurrentAttribute();
void SetCurrentAttribute(std::uint8_t attribute);

// Every cell blank in the current colours; cursor to row 1, column 1.
void ClearScreen();
// Values outside the screen are taken as the nearest row or column.
void MoveCursor(int row, int column);
int CursorRow();
int CursorColumn();
// Text at the cursor in the current colours; the cursor moves past it, from
// column 80 to column 1 of the next row, and stays on the last cell at the
// end of the screen. The mode is always 1.
void PrintAtCursor(std::string_view text, int mode = 1);
// MoveCursor(row, column), then the text as PrintAtCursor writes it.
void PrintAt(int row, int column, std::string_view text);

// Row 25: blanked in the normal colours, then the text in the reverse
// colours: from column 1 in modes 0 (callers that set no mode yet), 1
// (ordinary) and 2 (progress of a report, in the highlight colours instead),
// centred in mode 3 (notice). An empty text only clears the row. The text is
// cut to 80 characters; the cursor is left where it was.
void WriteStatusLine(int mode, std::string_view text);

// The four option numbers of InputField.
struct InputOptions {
    int first = 0;   // no effect on this screen (kept by callers as a module value)
    int second = 0;  // 1: display only (an informing message)
    int third = 0;   // 1: display only (a line such as an exit message)
    int fourth = 0;  // 1 with second and third 0: the program screen first
};

struct InputResult {
    std::string answer;
    std::string key;  // the key that ended the input ("" for display only)
};

// The prompt service of the frame.
//
// Placement: row 0 means row 25 (the message row); column 0 centres the
// prompt (and the input area) on the row. The row is blanked first in the
// current colours.
// Program screen: with the fourth option 1 and the second and third 0, the
// screen is cleared and the title drawn (DrawScreenTitle) before the prompt.
// Display only: with the second or third option 1, an empty prompt or an
// input length below 1 the prompt is written and no key is read; answer and
// key come back empty.
// Input: the prompt in the current colours, then an input area of `length`
// cells in the reverse colours holding the default answer, cursor shown. The
// first typed character replaces the default; later ones overwrite (Ins
// switches to inserting); Backspace, Del, Left, Right, Home, End edit. Enter
// ends with the answer (trailing blanks dropped) or, when it is empty, with
// `keyEnter` as the answer; Esc ends with `keyEscape` as answer and key; a key
// of the `keyCode` table (F1-F10, Up, Down, Ctrl+Q, Ctrl+], Ctrl+\; Left,
// Right and Backspace edit instead) ends with the answer as typed and that key.
// Any other key beeps.
InputResult InputField(int row, int column, std::string_view prompt, int length,
                       const InputOptions& options, std::string_view defaultAnswer,
                       std::string_view title, int helpContext,
                       std::span<const std::string> keyCode, std::string_view keyEnter,
                       std::string_view keyEscape);

// The whole screen as 4000 bytes (character, attribute per cell) and back.
// A shorter text restores the cells it covers; the cursor is not moved.
std::string SaveScreen();
void RestoreScreen(std::string_view saved);

// The configured colours the selectors choose from, as the station's
// communication area gives them. Until SetPalette is called the station
// defaults apply (7, 1, 15, 14, 4, 11).
struct Palette {
    int normalForeground = 7;
    int normalBackground = 1;
    int highlightForeground = 15;
    int markerForeground = 14;
    int attentionForeground = 4;
    int currentLineForeground = 11;
};
void SetPalette(const Palette& palette);
Palette CurrentPalette();

// Attribute selectors: each makes one configured attribute the current one.
//   popup            normal background on normal foreground (message boxes)
//   popup highlight  attention foreground on normal foreground
//   window           normal foreground on normal background (lists)
//   window highlight highlight foreground on normal background
//   bar              normal background on normal foreground (the light bar)
//   bar marker       marker foreground on normal foreground
//   shadow           dark grey on black
void SelectPopupColours();
void SelectPopupHighlight();
void SelectWindowColours();
void SelectWindowHighlight();
void SelectBarColours();
void SelectBarMarkerColours();
void SelectShadowColours();
// Around a shadow: BeginShadow keeps the current attribute, EndShadow puts it back.
void BeginShadow();
void EndShadow();

// The current attribute over `count` cells from the cursor, the characters
// kept; runs on into the next rows and stops at the end of the screen. The
// cursor does not move.
void PaintAttributes(int count);

// Cursor hidden until an input field or ShowCursor shows it.
void HideCursor();
// Cursor shown at its place. The scan lines are the configured cursor shape;
// a terminal draws its own cursor, so they only ask for it to be visible.
void ShowCursor(int startLine, int stopLine);
bool CursorVisible();

// Text cut or blank-padded to width (0 or less gives "").
std::string FitText(std::string_view text, int width);

// Row 1 as the program's title line: the title, trimmed, centred in 80
// columns in the reverse colours. (An error window puts back the cells it
// covered itself before its caller redraws the title.)
void DrawScreenTitle(std::string_view title);

// ---- read-back ----

std::uint8_t CharacterAt(int row, int column);
std::uint8_t AttributeAt(int row, int column);
// The 80 characters of a row (CP437 bytes), and the same as UTF-8 text.
std::string RowText(int row);
std::string RowUtf8(int row);

// ---- timed pauses ----

// A busy-wait count of the original as a pause: passes x the pass length.
void Pause(long passes);
void SetPauseMicrosPerPass(long microseconds);
long PauseMicrosPerPass();

// The exit status of a headless run stopped by its key script (see above).
inline constexpr int ScriptEndedExitCode = 3;

namespace screen {

enum class BackEnd { Terminal, Headless };

// Starts the screen for the running program (its name heads the screen-log
// entries): headless when KR_KEYS is set, else the terminal. The terminal
// back end needs a terminal of at least 80x25; a larger one shows the screen
// in its top-left corner, a smaller one says so instead of drawing. False
// with a message when the back end cannot start (no terminal, unreadable
// script). Calling it again when a screen is running does nothing.
bool start(std::string_view programName, std::string* error = nullptr);

// Starts the headless back end on a key script given as text (tests);
// `logPath` empty: no screen log. Replaces any screen that was running and
// clears the cells. False with a message for a script that does not parse.
bool startHeadless(std::string_view programName, std::string_view script,
                   std::string_view logPath = {}, std::string* error = nullptr);

bool started();
BackEnd backEnd();

// Ends the screen at the program's end: the terminal is put back as it was
// (also done on exit and on the signals that end a program). A program that
// hands the terminal to a command and goes on afterwards keeps its screen with
// exportState, shutdown, the command, start and importState.
void shutdown();

// Ends the terminal session before execve without clearing the terminal: the
// next program redraws from the imported cells.
void endForChain();

// The chain section: the 80x25 cells, cursor and its visibility, current
// colours, palette, pending type-ahead, and headless the script position,
// the <Poll> keys passed over and not yet taken and the screen-log wait
// counter. importState takes it after start and redraws.
std::string exportState();
bool importState(std::string_view bytes, std::string* error = nullptr);

// The name of the chain section this state travels in.
inline constexpr std::string_view ChainSection = "screen";

}  // namespace screen

}  // namespace kr::rt
