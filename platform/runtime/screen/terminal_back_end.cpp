// The terminal back end over ncursesw.
#include "platform/runtime/screen/terminal_back_end.h"

#include "platform/runtime/screen/colours.h"
#include "platform/runtime/screen/cp437.h"
#include "platform/runtime/screen/key_decoder.h"

#include <curses.h>

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace kr::rt {

namespace {

// How long the bytes after an Esc may take to count as one key with it.
constexpr int EscapeTimeoutMs = 50;

// A program checks for a typed key once per record of a long report; the
// terminal is asked at most this often, which nobody can tell from every time.
constexpr auto KeyCheckInterval = std::chrono::milliseconds(1);

// Shared with the signal handlers, which get no object to work on, so these stand outside the
// class. The resize handler just sets this flag, since curses calls are not async-signal-safe;
// followResize does the work later.
volatile sig_atomic_t resizePending = 0;
termios shellModes{};
bool haveShellModes = false;
// Built by open while terminfo can be asked, because a handler may not look capabilities up. It
// holds resetLength bytes and no terminating zero.
char resetSequence[256];
std::size_t resetLength = 0;

// Crashes are in the list as well as requests to stop, so that a failing program does not leave
// the shell in raw mode.
constexpr int endingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

void onResize(int) { resizePending = 1; }

// Puts the terminal back with async-signal-safe calls only, then lets the
// signal do what it does by default (the handler was installed to run once).
void onEndingSignal(int signal) {
    // TCSANOW acts at once, without waiting for output to drain. The modes are those read before
    // curses changed them.
    if (haveShellModes) ::tcsetattr(STDIN_FILENO, TCSANOW, &shellModes);
    if (resetLength > 0) {
        [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, resetSequence, resetLength);
    }
    ::raise(signal);
}

// Adds one terminfo string to resetSequence. tigetstr answers null for an absent capability and -1
// for a name that is no string capability; both are passed over. A string that does not fit is
// left out whole, as half an escape sequence would garble the terminal.
void appendCapability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
    const std::size_t length = std::strlen(value);
    if (resetLength + length >= sizeof resetSequence) return;
    std::memcpy(resetSequence + resetLength, value, length);
    resetLength += length;
}

void installSignalHandlers() {
    struct sigaction ending {};
    ending.sa_handler = onEndingSignal;
    sigemptyset(&ending.sa_mask);
    // The default action is back as soon as the handler starts. The signal stays blocked while the
    // handler runs, so the one it raises again takes effect on its return and ends the process
    // with the right signal status.
    ending.sa_flags = SA_RESETHAND;
    for (int s : endingSignals) ::sigaction(s, &ending, nullptr);
    struct sigaction resize {};
    resize.sa_handler = onResize;
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = 0;  // a key wait's poll is interrupted and redraws
    ::sigaction(SIGWINCH, &resize, nullptr);
}

// Sets the default actions, not whatever was installed before open.
void restoreSignalHandlers() {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int s : endingSignals) ::sigaction(s, &standard, nullptr);
    ::sigaction(SIGWINCH, &standard, nullptr);
}

// Tries the names in turn and keeps the first one installed. Just LC_CTYPE changes, so number
// formats and the other categories stay as they were. It has to come before newterm, because
// ncursesw goes by the locale when it writes wide characters.
bool forceUtf8Locale() {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8"}) {
        if (std::setlocale(LC_CTYPE, name) != nullptr) return true;
    }
    return false;
}

// Keeps a copy of what the terminal shows and sends the differences. Input bypasses curses:
// readBytes gathers raw bytes in pending_, and decodePending turns them into keys. After end the
// object stays usable, but show, bell and the typed-key calls do nothing.
class TerminalBackEnd final : public ScreenBackEnd {
public:
    bool open(std::string& error);
    ~TerminalBackEnd() override { end(false); }

    void show(const ScreenModel& model) override;
    Key waitKey(const ScreenModel& model, std::deque<Key>& typeAhead) override;
    void collectTypedKeys(std::deque<Key>& into) override;
    void dropTypedKeys() override;
    void bell() override;
    void end(bool forChain) override;
    std::string exportState() const override { return ""; }
    bool importState(std::string_view bytes, std::string& error) override {
        if (bytes.empty()) return true;
        error = "the terminal part of the screen state is not empty";
        return false;
    }

private:
    enum class Read { Nothing, Bytes, Interrupted };
    Read readBytes(int timeoutMs);
    void decodePending(std::deque<Key>& into);
    void followResize();
    void showTooSmall();
    void putCell(int index, const Cell& cell);
    short pairFor(int foreground, int background);

    SCREEN* screen_ = nullptr;
    bool ended_ = false;
    // Bytes read from the terminal but not yet decoded; a key's sequence may arrive in pieces.
    std::string pending_;
    std::array<Cell, CellBuffer::Size> drawn_{};
    // False when drawn_ can't be relied on: before the first draw, after a resize and after the
    // too-small message. The next full show then redraws every cell.
    bool drawnValid_ = false;
    // 1 or 0 as last sent, -1 when unknown, which makes show send the cursor state again.
    int drawnCursorVisible_ = -1;
    // The cells' change count and the cursor as last drawn.
    std::uint64_t drawnChanges_ = 0;
    int drawnCursorRow_ = 0;
    int drawnCursorColumn_ = 0;
    std::chrono::steady_clock::time_point lastKeyCheck_{};
    bool tooSmall_ = false;
    int colours_ = 0;
    std::map<std::pair<int, int>, short> pairs_;
    // Pair 0 is the terminal's default pair and cannot be handed out, so numbering starts at 1.
    short nextPair_ = 1;
};

bool TerminalBackEnd::open(std::string& error) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        error = "the screen needs a terminal on standard input and output (KR_KEYS names a key script for a "
                "run without one)";
        return false;
    }
    if (!forceUtf8Locale()) {
        error = "no UTF-8 locale (C.UTF-8) is installed, so the screen's characters cannot be shown";
        return false;
    }
    haveShellModes = ::tcgetattr(STDIN_FILENO, &shellModes) == 0;
    // Installed before newterm: ncurses sets handlers of its own where it finds the default
    // action, and here it finds these. A signal arriving before resetSequence is filled still gets
    // the modes put back.
    installSignalHandlers();
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        restoreSignalHandlers();
        const char* term = std::getenv("TERM");
        error = std::string("the terminal cannot be started (TERM=") + (term ? term : "") + ")";
        return false;
    }
    raw();
    noecho();
    nonl();
    // Function keys stay undecoded escape sequences, since the bytes are read directly and go to
    // decodeKey.
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    // Keeps curses from breaking off a refresh when input is waiting.
    typeahead(-1);
    intrflush(stdscr, FALSE);
    if (has_colors()) {
        start_color();
        // Without colour support colours_ stays 0, and putCell falls back on bold and reverse.
        colours_ = COLORS >= 16 ? 16 : 8;
    }
    resetLength = 0;
    appendCapability("sgr0");
    appendCapability("cnorm");
    appendCapability("rmcup");
    return true;
}

void TerminalBackEnd::followResize() {
    if (!resizePending) return;
    // Cleared before the size is asked, so a resize arriving in between sets it again and is
    // followed next time.
    resizePending = 0;
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    drawnValid_ = false;
}

void TerminalBackEnd::showTooSmall() {
    erase();
    attrset(A_NORMAL);
    const std::string first = "This screen needs a terminal of at least 80 columns and 25 rows;";
    const std::string second =
        "this one has " + std::to_string(COLS) + " columns and " + std::to_string(LINES) + " rows.";
    mvaddnstr(0, 0, first.c_str(), COLS);
    if (LINES > 1) mvaddnstr(1, 0, second.c_str(), COLS);
    refresh();
    drawnValid_ = false;
}

// Gives the curses pair for two colours, creating it on first use. White on black is pair 0
// already. When the pairs run out, further combinations also get pair 0 and are shown in the
// default colours.
short TerminalBackEnd::pairFor(int foreground, int background) {
    if (colours_ == 0 || (foreground == COLOR_WHITE && background == COLOR_BLACK)) return 0;
    const auto key = std::make_pair(foreground, background);
    if (auto found = pairs_.find(key); found != pairs_.end()) return found->second;
    if (nextPair_ >= COLOR_PAIRS) return 0;
    init_pair(nextPair_, static_cast<short>(foreground), static_cast<short>(background));
    pairs_.emplace(key, nextPair_);
    return nextPair_++;
}

void TerminalBackEnd::putCell(int index, const Cell& cell) {
    const colour::TerminalColour shown = colour::terminalColour(cell.attribute, colours_);
    attr_t attributes = A_NORMAL;
    if (shown.bold || (colours_ == 0 && (cell.attribute & 0x08))) attributes |= A_BOLD;
    if (shown.blink) attributes |= A_BLINK;
    // Without colours, any background other than black shows as reverse and the 0x08 bit as bold:
    // 0x1E, yellow on blue, becomes bold reverse.
    if (colours_ == 0 && colour::backgroundOf(cell.attribute) != 0) attributes |= A_REVERSE;
    const wchar_t glyph[2] = {static_cast<wchar_t>(cp437::toUnicode(cell.character)), L'\0'};
    cchar_t c;
    setcchar(&c, glyph, attributes, pairFor(shown.foreground, shown.background), nullptr);
    // The index counts cells row by row from 0: 909 is 11 * 80 + 29, so curses row 11, column 29,
    // which the model calls row 12, column 30.
    mvadd_wch(index / CellBuffer::Columns, index % CellBuffer::Columns, &c);
}

void TerminalBackEnd::show(const ScreenModel& model) {
    if (ended_) return;
    followResize();
    tooSmall_ = LINES < CellBuffer::Rows || COLS < CellBuffer::Columns;
    if (tooSmall_) {
        showTooSmall();
        return;
    }
    // Nothing changed since the last draw: the terminal shows it already.
    if (drawnValid_ && model.cells.changes() == drawnChanges_ && model.cursorRow == drawnCursorRow_ &&
        model.cursorColumn == drawnCursorColumn_ && (model.cursorVisible ? 1 : 0) == drawnCursorVisible_)
        return;
    if (!drawnValid_) {
        erase();
        drawnCursorVisible_ = -1;
    }
    for (int i = 0; i < CellBuffer::Size; ++i) {
        const Cell& cell = model.cells.at(i);
        if (!drawnValid_ || !(drawn_[static_cast<std::size_t>(i)] == cell)) {
            putCell(i, cell);
            drawn_[static_cast<std::size_t>(i)] = cell;
        }
    }
    drawnValid_ = true;
    drawnChanges_ = model.cells.changes();
    const int visible = model.cursorVisible ? 1 : 0;
    if (visible != drawnCursorVisible_) {
        curs_set(visible);
        drawnCursorVisible_ = visible;
    }
    // The model counts from 1, curses from 0. This follows the cell loop because each putCell
    // moves the curses cursor.
    move(model.cursorRow - 1, model.cursorColumn - 1);
    drawnCursorRow_ = model.cursorRow;
    drawnCursorColumn_ = model.cursorColumn;
    refresh();
}

// Waits up to timeoutMs for input: 0 just looks, -1 waits without limit. Interrupted lets waitKey
// go round again, so a resize during a wait is redrawn at once.
TerminalBackEnd::Read TerminalBackEnd::readBytes(int timeoutMs) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready < 0) return Read::Interrupted;
    if (ready == 0) return Read::Nothing;
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0) return Read::Interrupted;
    // The screen is ended first so that the message lands on the normal screen and is not wiped
    // with the curses one.
    if (n == 0) {
        // The terminal is gone: nobody can answer a key wait any more.
        end(false);
        std::fputs("the terminal was closed while the program waited for a key\n", stderr);
        std::exit(1);
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
    return Read::Bytes;
}

void TerminalBackEnd::decodePending(std::deque<Key>& into) {
    while (!pending_.empty()) {
        DecodedKey d = decodeKey(pending_, false);
        if (d.consumed == 0) {
            // Nothing consumed means the bytes may be the start of a longer key. If more arrive in
            // time, decoding starts again with all of them; otherwise the second call must decide
            // on what is there. A lone Esc is thus recognised after 50 ms of silence.
            if (readBytes(EscapeTimeoutMs) == Read::Bytes) continue;
            d = decodeKey(pending_, true);
        }
        pending_.erase(0, d.consumed);
        // Some sequences are consumed without yielding a key.
        if (d.key) into.push_back(*d.key);
    }
}

// Shows the screen before every wait, so the user sees the state the key will act on. One read can
// bring several keys; the first is returned and the rest stay in typeAhead for later calls.
Key TerminalBackEnd::waitKey(const ScreenModel& model, std::deque<Key>& typeAhead) {
    for (;;) {
        show(model);
        if (!typeAhead.empty()) {
            if (!tooSmall_) {
                const Key k = typeAhead.front();
                typeAhead.pop_front();
                return k;
            }
            // Keys typed while the screen cannot be shown would act unseen.
            typeAhead.clear();
            beep();
        }
        if (readBytes(-1) == Read::Bytes) decodePending(typeAhead);
    }
}

void TerminalBackEnd::collectTypedKeys(std::deque<Key>& into) {
    if (ended_) return;
    // Bytes not read yet stay in the terminal, in the order typed, for the
    // next read of this program or of the program it chains.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastKeyCheck_ < KeyCheckInterval) return;
    lastKeyCheck_ = now;
    // Empties the terminal's queue without waiting, then decodes everything together. Decoding can
    // still pause briefly on an unfinished sequence.
    while (readBytes(0) == Read::Bytes) {
    }
    decodePending(into);
}

void TerminalBackEnd::dropTypedKeys() {
    if (ended_) return;
    // Typed input waits in two places here, the bytes already read and the terminal's own queue.
    // Keys already decoded belong to the caller's deque and are not touched.
    pending_.clear();
    ::tcflush(STDIN_FILENO, TCIFLUSH);
}

void TerminalBackEnd::bell() {
    if (!ended_) beep();
}

void TerminalBackEnd::end(bool forChain) {
    if (ended_ || screen_ == nullptr) return;
    // Set first, so a second call, such as the destructor's after an explicit end, does nothing.
    ended_ = true;
    if (forChain) {
        // The next program takes the terminal as it is and draws the same
        // cells: only the terminal's modes go back, nothing is cleared.
        reset_shell_mode();
        std::fflush(stdout);
    } else {
        endwin();
        delscreen(screen_);
    }
    screen_ = nullptr;
    restoreSignalHandlers();
}

}  // namespace

std::unique_ptr<ScreenBackEnd> makeTerminalBackEnd(std::string& error) {
    auto terminal = std::make_unique<TerminalBackEnd>();
    // When open fails, screen_ is still null, so the destructor's end leaves the terminal alone.
    if (!terminal->open(error)) return nullptr;
    return terminal;
}

}  // namespace kr::rt
