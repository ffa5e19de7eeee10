// The screen services: keys, colours, cursor, text, status line, save and
// restore, attribute selectors and painting, read-back and timed pauses.
#include "platform/runtime/screen/screen.h"

#include "platform/runtime/screen/colours.h"
#include "platform/runtime/screen/headless_back_end.h"
#include "platform/runtime/screen/number_keys.h"
#include "platform/runtime/screen/screen_core.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace kr::rt {

namespace detail {

// The one instance is built on the first call. A core without a back end gets a headless one here,
// so the services below can use `backEnd` without testing it, even before a screen is started.
ScreenCore& core() {
    static ScreenCore instance;
    if (!instance.backEnd) {
        HeadlessBackEnd::Settings settings;
        settings.programName = "program";
        settings.scriptName = "(none)";
        instance.backEnd = std::make_unique<HeadlessBackEnd>(std::move(settings));
        instance.kind = screen::BackEnd::Headless;
        instance.programName = "program";
    }
    return instance;
}

// Puts a new back end in and resets the cells, cursor, type-ahead, colours and palette. The
// refusal notice and the work before a key wait live outside ScreenCore, so they carry over to the
// new screen until their setters replace them.
void install(std::unique_ptr<ScreenBackEnd> backEnd, screen::BackEnd kind, std::string_view programName,
             long pauseMicrosPerPass) {
    ScreenCore& c = core();
    c.model = ScreenModel{};
    c.model.cells.fill(Cell{' ', 0x07});
    c.typeAhead.clear();
    c.attribute = 0x07;
    c.palette = Palette{};
    c.keptForShadow = 0x07;
    c.backEnd = std::move(backEnd);
    c.kind = kind;
    c.programName = std::string(programName);
    c.pauseMicrosPerPass = pauseMicrosPerPass;
    // Drawn last, so the new back end first sees the blank cells and not the state before them.
    c.backEnd->show(c.model);
}

void changed() {
    ScreenCore& c = core();
    c.backEnd->show(c.model);
}

void setCursorVisible(bool visible) {
    core().model.cursorVisible = visible;
    changed();
}

std::function<void()>& beforeKeyWait() {
    static std::function<void()> work;
    return work;
}

Key waitKey() {
    // Tested first because calling an empty std::function throws. ReadKey and GetRawKey both wait
    // through here, so the work runs for either; CheckKey does not wait and skips it.
    if (beforeKeyWait()) beforeKeyWait()();
    ScreenCore& c = core();
    return c.backEnd->waitKey(c.model, c.typeAhead);
}

}  // namespace detail

using detail::core;

namespace {

int clampRow(int row) { return std::clamp(row, 1, ScreenRows); }
int clampColumn(int column) { return std::clamp(column, 1, ScreenColumns); }

int cursorIndex() {
    const ScreenModel& m = core().model;
    return CellBuffer::indexOf(m.cursorRow, m.cursorColumn);
}

// Turns a 0-based cell index into the 1-based cursor: index 80 gives row 2, column 1, and 1999
// gives row 25, column 80. An index past the end is held on the last cell.
void setCursorIndex(int index) {
    index = std::clamp(index, 0, CellBuffer::Size - 1);
    ScreenModel& m = core().model;
    m.cursorRow = index / ScreenColumns + 1;
    m.cursorColumn = index % ScreenColumns + 1;
}

std::uint8_t pairOf(int foreground, int background) { return colour::makeAttribute(foreground, background); }

}  // namespace

// ---- keys ----

void SetBeforeKeyWait(std::function<void()> work) { detail::beforeKeyWait() = std::move(work); }

namespace {

using detail::ScreenCore;

struct RefusalNotice {
    std::function<void(std::string_view)> show;
    // True from the moment a reason is on show until it is cleared, so the callback gets "" once
    // per shown reason and not at every key.
    bool shown = false;
};

RefusalNotice& refusalNotice() {
    static RefusalNotice notice;
    return notice;
}

// The notice draws on its own row: the cursor and colours of the field being
// edited stay as they were.
void showNotice(std::string_view reason) {
    RefusalNotice& n = refusalNotice();
    if (!n.show) return;
    ScreenCore& c = core();
    const int row = c.model.cursorRow, column = c.model.cursorColumn;
    const std::uint8_t attribute = c.attribute;
    n.show(reason);
    // The callback may draw with the ordinary services, which move the cursor and change the
    // colours. Both go back before the redraw below, so the cursor reappears in the field.
    c.attribute = attribute;
    c.model.cursorRow = row;
    c.model.cursorColumn = column;
    detail::changed();
}

void clearRefusalNotice() {
    RefusalNotice& n = refusalNotice();
    if (!n.shown) return;
    // Reset before the callback runs: a callback that itself reads a key finds nothing left to
    // clear.
    n.shown = false;
    showNotice("");
}

}  // namespace

// The new notice starts as not shown, so it gets no "" for a reason its predecessor displayed.
void SetRefusalNotice(std::function<void(std::string_view reason)> show) {
    refusalNotice() = RefusalNotice{std::move(show), false};
}

void RefuseInput(std::string_view reason) {
    core().backEnd->bell();
    ExplainRefusal(reason);
}

void ExplainRefusal(std::string_view reason) {
    // Done even when there is no notice or the reason is empty.
    ClearTypeAhead();
    RefusalNotice& n = refusalNotice();
    if (n.show && !reason.empty()) {
        showNotice(reason);
        n.shown = true;
    }
}

// Loops until a key can be returned. With "1x2" in Money mode, "1" is returned; the next call
// refuses "x" and shows the reason, then takes "2", which clears the reason and is returned.
std::string ReadKey(int mode1, int, int, int) {
    const KeyMode mode = KeyModeOf(mode1);
    for (;;) {
        const std::optional<std::uint8_t> code = readKeyCode(detail::waitKey());
        // Cleared before the key is judged, so a second bad key in a row clears the old reason and
        // then shows its own.
        clearRefusalNotice();
        if (!code) {
            core().backEnd->bell();
            continue;
        }
        // Codes outside 32-126 skip the mode test. Whether an allowed character suits its place in
        // the field is left to the editor, since the field text is not known here.
        if (*code >= 32 && *code < 127 && !KeyFitsMode(mode, static_cast<char>(*code))) {
            RefuseInput(NotANumberText);
            continue;
        }
        return std::string(1, static_cast<char>(*code));
    }
}

// No mode test and no clearing of a refusal reason, unlike ReadKey.
std::string GetRawKey() { return rawKeyText(detail::waitKey()); }

std::string CheckKey() {
    auto& c = core();
    // A program that works without waiting for keys still gets its latest screen drawn at each
    // check.
    c.backEnd->show(c.model);
    c.backEnd->collectTypedKeys(c.typeAhead);
    for (;;) {
        std::optional<Key> k;
        // Keys already typed come first, in the order they were typed; the back end is polled only
        // when none are left.
        if (!c.typeAhead.empty()) {
            k = c.typeAhead.front();
            c.typeAhead.pop_front();
        } else {
            k = c.backEnd->pollKey();
        }
        if (!k) return "";
        // A key without a ReadKey code is dropped without a bell, and the next one is tried.
        if (auto code = readKeyCode(*k)) return std::string(1, static_cast<char>(*code));
    }
}

void ClearTypeAhead() {
    auto& c = core();
    c.typeAhead.clear();
    // Keys may still wait in the back end, not yet collected into the queue, so both places are
    // emptied.
    c.backEnd->dropTypedKeys();
}

void StopKeyPlayback() {}

void AlertSound() { core().backEnd->bell(); }
void Beep() { core().backEnd->bell(); }

// ---- colours, cursor and text ----

void SetColours(int foreground, int background) { core().attribute = pairOf(foreground, background); }
std::uint8_t CurrentAttribute() { return core().attribute; }
void SetCurrentAttribute(std::uint8_t attribute) { core().attribute = attribute; }

void ClearScreen() {
    auto& c = core();
    c.model.cells.fill(Cell{' ', c.attribute});
    c.model.cursorRow = 1;
    c.model.cursorColumn = 1;
    detail::changed();
}

void MoveCursor(int row, int column) {
    auto& m = core().model;
    m.cursorRow = clampRow(row);
    m.cursorColumn = clampColumn(column);
    detail::changed();
}

int CursorRow() { return core().model.cursorRow; }
int CursorColumn() { return core().model.cursorColumn; }

void PrintAtCursor(std::string_view text, int) {
    if (text.empty()) return;
    auto& c = core();
    // The index that `write` returns becomes the new cursor, which lets successive calls continue
    // one another.
    setCursorIndex(c.model.cells.write(cursorIndex(), text, c.attribute));
    detail::changed();
}

void PrintAt(int row, int column, std::string_view text) {
    auto& m = core().model;
    m.cursorRow = clampRow(row);
    m.cursorColumn = clampColumn(column);
    PrintAtCursor(text);
    // Needed for an empty text: PrintAtCursor then returns before it redraws, although the cursor
    // has moved.
    detail::changed();
}

void WriteStatusLine(int mode, std::string_view text) {
    auto& c = core();
    const Palette& p = c.palette;
    const int rowStart = CellBuffer::indexOf(ScreenRows, 1);
    c.model.cells.write(rowStart, std::string(ScreenColumns, ' '), pairOf(p.normalForeground, p.normalBackground));
    if (!text.empty()) {
        // Cut before centring, so the unsigned subtraction in the next statement cannot wrap below
        // zero.
        const std::string_view shown = text.substr(0, ScreenColumns);
        // Centring rounds to the left: 10 characters start at column 36, and 11 at column 35.
        const int column = mode == 3 ? static_cast<int>(ScreenColumns - shown.size()) / 2 + 1 : 1;
        const std::uint8_t attribute = mode == 2 ? pairOf(p.highlightForeground, p.normalBackground)
                                                 : pairOf(p.normalBackground, p.normalForeground);
        c.model.cells.write(rowStart + column - 1, shown, attribute);
    }
    detail::changed();
}

std::string SaveScreen() { return core().model.cells.save(); }

void RestoreScreen(std::string_view saved) {
    core().model.cells.restore(saved);
    detail::changed();
}

void SetPalette(const Palette& palette) { core().palette = palette; }
Palette CurrentPalette() { return core().palette; }

// The selectors read the palette when called, so a later SetPalette leaves the current attribute
// alone. With the default palette this one gives foreground 1 on background 7, the attribute 0x71.
void SelectPopupColours() {
    const Palette& p = core().palette;
    SetColours(p.normalBackground, p.normalForeground);
}
void SelectPopupHighlight() {
    const Palette& p = core().palette;
    SetColours(p.attentionForeground, p.normalForeground);
}
void SelectWindowColours() {
    const Palette& p = core().palette;
    SetColours(p.normalForeground, p.normalBackground);
}
void SelectWindowHighlight() {
    const Palette& p = core().palette;
    SetColours(p.highlightForeground, p.normalBackground);
}
void SelectBarColours() {
    const Palette& p = core().palette;
    SetColours(p.normalBackground, p.normalForeground);
}
void SelectBarMarkerColours() {
    const Palette& p = core().palette;
    SetColours(p.markerForeground, p.normalForeground);
}
void SelectShadowColours() { SetColours(8, 0); }
// One value is kept, not a stack: a second BeginShadow before EndShadow replaces the first.
void BeginShadow() { core().keptForShadow = core().attribute; }
void EndShadow() { core().attribute = core().keptForShadow; }

void PaintAttributes(int count) {
    auto& c = core();
    c.model.cells.paint(cursorIndex(), count, c.attribute);
    detail::changed();
}

void HideCursor() {
    core().model.cursorVisible = false;
    detail::changed();
}
void ShowCursor(int, int) { detail::setCursorVisible(true); }
bool CursorVisible() { return core().model.cursorVisible; }

std::string FitText(std::string_view text, int width) {
    // A negative width cast to std::size_t would become a huge length.
    if (width <= 0) return "";
    std::string out(text.substr(0, static_cast<std::size_t>(width)));
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

void DrawScreenTitle(std::string_view title) {
    auto& c = core();
    const Palette& p = c.palette;
    while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
    while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
    title = title.substr(0, ScreenColumns);
    const std::uint8_t attribute = pairOf(p.normalBackground, p.normalForeground);
    // The whole row is blanked first, so nothing of a longer earlier title stays beside a shorter
    // one.
    c.model.cells.write(0, std::string(ScreenColumns, ' '), attribute);
    // Cell indexes count from 0, so there is no "+ 1" as in the status line: 10 characters start
    // at index 35, which is column 36.
    c.model.cells.write(static_cast<int>(ScreenColumns - title.size()) / 2, title, attribute);
    detail::changed();
}

// ---- read-back ----

std::uint8_t CharacterAt(int row, int column) {
    return core().model.cells.at(clampRow(row), clampColumn(column)).character;
}
std::uint8_t AttributeAt(int row, int column) {
    return core().model.cells.at(clampRow(row), clampColumn(column)).attribute;
}
std::string RowText(int row) { return core().model.cells.rowText(clampRow(row)); }
std::string RowUtf8(int row) { return core().model.cells.rowUtf8(clampRow(row)); }

// ---- timed pauses ----

void Pause(long passes) {
    auto& c = core();
    // Drawn even when no pause follows, so what was written is visible during the pause or without
    // one.
    c.backEnd->show(c.model);
    if (passes <= 0 || c.pauseMicrosPerPass <= 0) return;
    // For example, 50 passes of 100 microseconds sleep for at least 5 milliseconds.
    std::this_thread::sleep_for(std::chrono::microseconds(passes * c.pauseMicrosPerPass));
}

// A negative length is taken as 0, which turns the pauses off.
void SetPauseMicrosPerPass(long microseconds) { core().pauseMicrosPerPass = std::max(0L, microseconds); }
long PauseMicrosPerPass() { return core().pauseMicrosPerPass; }

}  // namespace kr::rt
