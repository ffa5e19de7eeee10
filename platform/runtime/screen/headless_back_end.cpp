// The headless back end: key script in, screen log out.
#include "platform/runtime/screen/headless_back_end.h"

#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/blank_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace kr::rt {

namespace {

// Replays a key script in place of a keyboard and appends the screen to a log at each key wait.
// waitKey walks the steps from position_, carrying out signals on the way and noting the <Poll>
// steps it passes, which pollKey later hands out. Position, wait counter and passed polls form one
// state, carried to the next program either by exportState and importState or by the state file.
// Both ways in check that state against the loaded script before taking it over. Whatever makes
// the run impossible ends the process through stopRun.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            // Interrupted before any byte was written, so the same text is tried again. After
            // other errors errno is left for the caller's message.
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the text; the loop goes on with the rest.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Low byte first whatever the host's byte order: 0x0102 is stored as 02 01 00 00.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Reads the first four bytes, so the caller must make sure they are there. The cast to unsigned
// char keeps bytes from 0x80 up from spreading their sign over the higher bits.
std::uint32_t getU32(std::string_view in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[static_cast<std::size_t>(i)])) << (8 * i);
    return v;
}

}  // namespace

// settings_ must be filled before the state file is read, since the kept position is checked
// against the steps.
HeadlessBackEnd::HeadlessBackEnd(Settings settings) : settings_(std::move(settings)) { loadStateFile(); }

Key HeadlessBackEnd::waitKey(const ScreenModel& model, std::deque<Key>& typeAhead) {
    ++waits_;
    if (!settings_.logPath.empty()) {
        std::string entry = "--- " + settings_.programName + " wait " + std::to_string(waits_) + " ---\n";
        for (int row = 1; row <= CellBuffer::Rows; ++row) entry += trimTrailingBlanks(model.cells.rowUtf8(row)) + "\n";
        writeLog(entry);
    }
    // A key typed ahead leaves the script where it is, but the wait has been logged and counted,
    // so the state is saved here too.
    if (!typeAhead.empty()) {
        const Key k = typeAhead.front();
        typeAhead.pop_front();
        saveStateFile();
        return k;
    }
    while (position_ < settings_.steps.size()) {
        const ScriptStep& step = settings_.steps[position_];
        switch (step.kind) {
        case ScriptStep::Kind::Signal:
            giveSignal(step);
            ++position_;
            break;
        case ScriptStep::Kind::WaitFor:
            // Advances only after the signal came; on a timeout the process ends here and the
            // state file keeps its earlier contents.
            awaitSignal(step);
            ++position_;
            break;
        case ScriptStep::Kind::Poll:
            // Keeps the index, not the key, so that the state stays plain numbers that can be
            // checked against the script.
            passedPolls_.push_back(position_);
            ++position_;
            break;
        case ScriptStep::Kind::Press:
            ++position_;
            // Saved before the key is handed out, so a program started after this one does not get
            // the same key again.
            saveStateFile();
            return step.key;
        }
    }
    // Keeps the used-up position and the count of this last wait.
    saveStateFile();
    stopRun("the key script " + settings_.scriptName + " ended while the program waits for a key (wait " +
            std::to_string(waits_) + ")");
}

std::optional<Key> HeadlessBackEnd::pollKey() {
    std::optional<Key> key;
    // Passed-over polls go first, oldest in front, so keys come in script order.
    if (!passedPolls_.empty()) {
        key = settings_.steps[passedPolls_.front()].key;
        // Looks at the very next step only: with <F1> <Poll Esc> a check before the first wait
        // finds nothing, because <F1> stands in front.
        passedPolls_.erase(passedPolls_.begin());
    } else if (position_ < settings_.steps.size() && settings_.steps[position_].kind == ScriptStep::Kind::Poll) {
        key = settings_.steps[position_].key;
        ++position_;
    }
    if (key) saveStateFile();
    return key;
}

void HeadlessBackEnd::end(bool) { saveStateFile(); }

// Polls must lie before the position, be <Poll> steps and strictly ascend, which also rules out
// duplicates. The caller has to check first that position is not past the steps, because that
// bound is what makes indexing them valid here.
bool HeadlessBackEnd::validPassedPolls(std::size_t position, const std::vector<std::size_t>& polls) const {
    for (std::size_t i = 0; i < polls.size(); ++i) {
        if (polls[i] >= position || settings_.steps[polls[i]].kind != ScriptStep::Kind::Poll) return false;
        if (i > 0 && polls[i] <= polls[i - 1]) return false;
    }
    return true;
}

// Layout: position, wait counter, the number of passed-over <Poll> steps and
// their indices (u32 each).
std::string HeadlessBackEnd::exportState() const {
    std::string out;
    // Position 3 after 2 waits with step 1 passed over gives the numbers 3, 2, 1, 1 in 16 bytes.
    putU32(out, static_cast<std::uint32_t>(position_));
    putU32(out, static_cast<std::uint32_t>(waits_));
    putU32(out, static_cast<std::uint32_t>(passedPolls_.size()));
    for (std::size_t index : passedPolls_) putU32(out, static_cast<std::uint32_t>(index));
    return out;
}

// Members are assigned only after all checks have passed, so a refused state leaves the current
// one as it was.
bool HeadlessBackEnd::importState(std::string_view bytes, std::string& error) {
    // The size test must come first, as getU32 reads bytes 8 to 11. 4ull makes the sum 64 bits
    // wide, so a huge count cannot wrap round to a matching length.
    if (bytes.size() < 12 || bytes.size() != 12 + 4ull * getU32(bytes.substr(8))) {
        error = "the headless part of the screen state has a wrong length (" + std::to_string(bytes.size()) +
                " bytes)";
        return false;
    }
    const std::size_t position = getU32(bytes);
    // A position equal to the number of steps is valid: the script is used up.
    if (position > settings_.steps.size()) {
        error = "the key script position " + std::to_string(position) + " lies past the end of " +
                settings_.scriptName;
        return false;
    }
    std::vector<std::size_t> polls;
    for (std::size_t at = 12; at < bytes.size(); at += 4) polls.push_back(getU32(bytes.substr(at)));
    if (!validPassedPolls(position, polls)) {
        error = "the passed-over keys of the previous program are not <Poll> keys of " + settings_.scriptName;
        return false;
    }
    position_ = position;
    waits_ = getU32(bytes.substr(4));
    passedPolls_ = std::move(polls);
    return true;
}

void HeadlessBackEnd::writeLog(const std::string& text) const {
    const int fd = ::open(settings_.logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || !writeAll(fd, text)) {
        // The message is built before close, which could change errno.
        const std::string message = "cannot write the screen log " + settings_.logPath + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        stopRun(message);
    }
    ::close(fd);
}

// The state file: "POSITION WAITS" and the indices of the passed-over <Poll>
// steps, on one line.
void HeadlessBackEnd::saveStateFile() const {
    if (settings_.statePath.empty()) return;
    std::string text = std::to_string(position_) + " " + std::to_string(waits_);
    for (std::size_t index : passedPolls_) text += " " + std::to_string(index);
    text += "\n";
    // Truncated because the new line can be shorter, as when "3 2 1" becomes "3 2". If the file
    // cannot be opened, the run goes on without it.
    const int fd = ::open(settings_.statePath.c_str(), O_WRONLY | O_TRUNC | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    writeAll(fd, text);
    ::close(fd);
}

void HeadlessBackEnd::loadStateFile() {
    if (settings_.statePath.empty()) return;
    std::ifstream in(settings_.statePath);
    std::string text;
    if (!std::getline(in, text)) return;
    std::istringstream fields(text);
    std::size_t position = 0;
    long waits = 0;
    // Anything unusable leaves the initial values, so the script starts from its first step.
    if (!(fields >> position >> waits) || position > settings_.steps.size() || waits < 0) return;
    std::vector<std::size_t> polls;
    for (std::size_t index = 0; fields >> index;) polls.push_back(index);
    // Without eof the loop stopped at something that is not a number, and the whole line is
    // rejected.
    if (!fields.eof() || !validPassedPolls(position, polls)) return;
    position_ = position;
    waits_ = waits;
    passedPolls_ = std::move(polls);
}

void HeadlessBackEnd::giveSignal(const ScriptStep& step) const {
    const std::string path = settings_.signalDirectory + "/" + step.name + ".signal";
    // An existing file is enough, so giving a signal twice changes nothing.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        stopRun("key script " + settings_.scriptName + " line " + std::to_string(step.line) +
                ": cannot give the signal " + step.name + " (" + path + "): " + std::strerror(errno));
    }
    ::close(fd);
}

void HeadlessBackEnd::awaitSignal(const ScriptStep& step) const {
    const std::string path = settings_.signalDirectory + "/" + step.name + ".signal";
    // The steady clock keeps the timeout right when the system time is set during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(settings_.waitTimeoutSeconds);
    // Tested before the deadline, so a signal already given passes at once. The file is not
    // removed and satisfies later waits too.
    while (::access(path.c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            stopRun("key script " + settings_.scriptName + " line " + std::to_string(step.line) + ": <WaitFor " +
                    step.name + "> waited " + std::to_string(settings_.waitTimeoutSeconds) +
                    " seconds and the signal did not come");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void HeadlessBackEnd::stopRun(const std::string& message) const {
    const std::string line = settings_.programName + ": " + message + "\n";
    // Writes the log itself and ignores failures: writeLog calls stopRun when it cannot write, and
    // the two would call each other without end.
    if (!settings_.logPath.empty()) {
        const int fd = ::open(settings_.logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            writeAll(fd, "--- " + line);
            ::close(fd);
        }
    }
    writeAll(STDERR_FILENO, line);
    std::exit(ScriptEndedExitCode);
}

}  // namespace kr::rt
