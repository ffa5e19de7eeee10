// Starting and ending the screen of a program: the back end chosen from the
// environment, the clean end at exit and before a chain, and the screen's
// section of the chain image.
#include "platform/runtime/screen/headless_back_end.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/screen/screen_core.h"
#include "platform/runtime/screen/terminal_back_end.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kr::rt::screen {

namespace {

// Set once a back end is installed, cleared by shutdown and endForChain. Both return at once when
// it is false, so whichever comes first ends the back end and the exit handler later finds nothing
// to do.
bool running = false;

// An unset variable and an empty one give the same result, so callers need just the empty() test.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The whole text has to be a decimal number that is not negative: "250" gives 250, while "",
// "250us" and "-1" give the fallback.
long numberFromEnvironment(const char* name, long fallback) {
    const std::string text = environment(name);
    if (text.empty()) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || value < 0) return fallback;
    return value;
}

void endAtExit() { shutdown(); }

// A function passed to atexit cannot be withdrawn and runs once per registration. The flag
// therefore stays set across shutdown, and a screen started again in the same process adds no
// second call.
void registerEndAtExit() {
    static bool registered = false;
    if (!registered) {
        std::atexit(endAtExit);
        registered = true;
    }
}

// "keys/run.txt" gives "keys", "run.txt" gives "." and "/run.txt" gives "/", so the result can be
// used as a directory in each case.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

constexpr std::string_view Marker = "KRSCREEN";
// importState refuses a state with another value here, so a change of the layout needs a new
// number.
constexpr char Version = 1;

// Writes the low byte first whatever the byte order of the machine: 258 becomes 02 01 00 00.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The caller must have checked that four bytes follow at. The step through unsigned char keeps a
// byte such as 0xFF from being sign-extended and setting the bits above it.
std::uint32_t getU32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)])) << (8 * i);
    }
    return v;
}

// Returns false so that a caller can report and leave in one statement; a null error just drops
// the message.
bool fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

}  // namespace

// While a screen is running, this succeeds without reading the environment again and ignores the
// new program name. A failure returns before anything is installed, so running stays false and
// start can be tried again.
bool start(std::string_view programName, std::string* error) {
    if (running) return true;
    const std::string scriptPath = environment("KR_KEYS");
    if (!scriptPath.empty()) {
        // Binary mode hands the bytes of the script to the parser unchanged.
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) return fail(error, "cannot read the key script " + scriptPath);
        std::stringstream text;
        text << in.rdbuf();
        HeadlessBackEnd::Settings settings;
        std::string parseError;
        if (!parseKeyScript(text.str(), settings.steps, parseError)) {
            return fail(error, "key script " + scriptPath + ": " + parseError);
        }
        settings.programName = std::string(programName);
        settings.scriptName = scriptPath;
        settings.logPath = environment("KR_SCREEN_LOG");
        settings.statePath = environment("KR_KEYS_STATE");
        settings.signalDirectory = environment("KR_SIGNAL_DIR");
        // Without a directory of its own, signalling takes place beside the key script.
        if (settings.signalDirectory.empty()) settings.signalDirectory = directoryOf(scriptPath);
        settings.waitTimeoutSeconds = static_cast<int>(numberFromEnvironment("KR_WAIT_TIMEOUT", 60));
        // A run by script has a pause length of 0 unless KR_PAUSE_US asks for one, against 100 on
        // the terminal.
        detail::install(std::make_unique<HeadlessBackEnd>(std::move(settings)), BackEnd::Headless, programName,
                        numberFromEnvironment("KR_PAUSE_US", 0));
    } else {
        std::string terminalError;
        auto terminal = makeTerminalBackEnd(terminalError);
        if (!terminal) return fail(error, terminalError);
        detail::install(std::move(terminal), BackEnd::Terminal, programName,
                        numberFromEnvironment("KR_PAUSE_US", 100));
    }
    running = true;
    registerEndAtExit();
    return true;
}

// Unlike start, this replaces a running screen. The script is parsed first, so a bad one returns
// an error and leaves the running screen untouched.
bool startHeadless(std::string_view programName, std::string_view script, std::string_view logPath,
                   std::string* error) {
    HeadlessBackEnd::Settings settings;
    std::string parseError;
    if (!parseKeyScript(script, settings.steps, parseError)) return fail(error, "key script: " + parseError);
    settings.programName = std::string(programName);
    settings.scriptName = "(given)";
    settings.logPath = std::string(logPath);
    settings.signalDirectory = ".";
    // The old back end gets its regular end before install puts the new one in its place.
    if (running) shutdown();
    detail::install(std::make_unique<HeadlessBackEnd>(std::move(settings)), BackEnd::Headless, programName, 0);
    running = true;
    registerEndAtExit();
    return true;
}

bool started() { return running; }

BackEnd backEnd() { return detail::core().kind; }

void shutdown() {
    if (!running) return;
    // Cleared before the back end is ended, so a second call made meanwhile, such as the one at
    // exit, returns at once.
    running = false;
    detail::core().backEnd->end(false);
}

void endForChain() {
    if (!running) return;
    running = false;
    auto& c = detail::core();
    // The last state of the model is drawn before the end, because a back end that has ended may
    // draw no more. For the same reason exportState belongs before this call: the terminal
    // collects no typed keys after its end.
    c.backEnd->show(c.model);
    c.backEnd->end(true);
}

// Layout: "KRSCREEN", version, 4000 cell bytes, cursor row, column and
// visibility, current attribute, six palette colours, the type-ahead count
// (u32) and two bytes per key (extended flag, code), the back end's kind and
// its part (u32 length, bytes).
std::string exportState() {
    auto& c = detail::core();
    // Keys typed but not yet read join the type-ahead first, so the count and the pairs written
    // below include them.
    c.backEnd->collectTypedKeys(c.typeAhead);
    std::string out(Marker);
    out += Version;
    out += c.model.cells.save();
    out += static_cast<char>(c.model.cursorRow);
    out += static_cast<char>(c.model.cursorColumn);
    out += static_cast<char>(c.model.cursorVisible ? 1 : 0);
    out += static_cast<char>(c.attribute);
    const Palette& p = c.palette;
    // importState reads the colours back by position, so this order and its list of fields must
    // stay the same.
    for (int v : {p.normalForeground, p.normalBackground, p.highlightForeground, p.markerForeground,
                  p.attentionForeground, p.currentLineForeground}) {
        out += static_cast<char>(v);
    }
    putU32(out, static_cast<std::uint32_t>(c.typeAhead.size()));
    for (const Key& k : c.typeAhead) {
        out += static_cast<char>(k.extended ? 1 : 0);
        out += static_cast<char>(k.code);
    }
    out += static_cast<char>(c.kind == BackEnd::Headless ? 1 : 0);
    const std::string part = c.backEnd->exportState();
    putU32(out, static_cast<std::uint32_t>(part.size()));
    out += part;
    return out;
}

// Checks the lengths, version and cursor before it touches the running screen. The back end's part
// is taken next, as it can still be refused; the model, colours and keys change after that, so a
// refusal leaves them as they were.
bool importState(std::string_view bytes, std::string* error) {
    // The bytes up to and including the key count: 8 + 1 + 4000 + 4 + 6 + 4 = 4023. Reads before
    // the next length check stay within them.
    const std::size_t fixed = Marker.size() + 1 + ScreenSaveSize + 4 + 6 + 4;
    if (bytes.size() < fixed || bytes.substr(0, Marker.size()) != Marker) {
        return fail(error, "the screen state of the previous program is not a screen state");
    }
    if (bytes[Marker.size()] != Version) {
        return fail(error, "the screen state of the previous program has version " +
                               std::to_string(static_cast<int>(bytes[Marker.size()])));
    }
    std::size_t at = Marker.size() + 1;
    const std::string_view cells = bytes.substr(at, ScreenSaveSize);
    at += ScreenSaveSize;
    const int row = static_cast<unsigned char>(bytes[at]);
    const int column = static_cast<unsigned char>(bytes[at + 1]);
    const bool visible = bytes[at + 2] != 0;
    const auto attribute = static_cast<std::uint8_t>(bytes[at + 3]);
    at += 4;
    if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns) {
        return fail(error, "the screen state of the previous program has its cursor off the screen");
    }
    Palette p;
    int* fields[] = {&p.normalForeground, &p.normalBackground, &p.highlightForeground, &p.markerForeground,
                     &p.attentionForeground, &p.currentLineForeground};
    for (int* f : fields) *f = static_cast<unsigned char>(bytes[at++]);
    const std::uint32_t keys = getU32(bytes, at);
    at += 4;
    // The factor 2ull makes the sum 64 bits wide; in 32 bits a count of 0x80000000 would double to
    // 0 and pass. The 1 + 4 are the kind byte and the length of the back end's part.
    if (bytes.size() < at + 2ull * keys + 1 + 4) return fail(error, "the screen state of the previous program is cut short");
    std::deque<Key> typeAhead;
    for (std::uint32_t i = 0; i < keys; ++i, at += 2) {
        typeAhead.push_back(Key{bytes[at] != 0, static_cast<std::uint8_t>(bytes[at + 1])});
    }
    const bool headless = bytes[at++] != 0;
    const std::uint32_t partLength = getU32(bytes, at);
    at += 4;
    // The length must match exactly, so bytes left over at the end are refused as well as missing
    // ones.
    if (bytes.size() != at + partLength) return fail(error, "the screen state of the previous program has a wrong length");
    const std::string_view part = bytes.substr(at, partLength);

    auto& c = detail::core();
    std::string partError;
    // The part means something just to a back end of the same kind. Between a headless and a
    // terminal screen it is skipped, and the cells, cursor, colours and keys still carry over.
    if (headless == (c.kind == BackEnd::Headless) && !c.backEnd->importState(part, partError)) {
        return fail(error, partError);
    }
    c.model.cells.restore(cells);
    c.model.cursorRow = row;
    c.model.cursorColumn = column;
    c.model.cursorVisible = visible;
    c.attribute = attribute;
    c.palette = p;
    // Keys this program already holds go behind those of the previous one, which are read first.
    for (const Key& k : c.typeAhead) typeAhead.push_back(k);
    c.typeAhead = std::move(typeAhead);
    // Called once everything is in place, so the screen is shown in its final state and not in
    // between.
    detail::changed();
    return true;
}

}  // namespace kr::rt::screen
