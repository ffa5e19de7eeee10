// SCRPROBE: a small program on the screen services for the screen tests. It
// draws a title, a double-line box with markers and arrows and a status line,
// then shows the code of every key read; F2 reads one raw key, F3 asks for a
// name through the prompt service, F4 saves the screen, shows another one
// until a key and restores it, F5 chains SCRPROBE (the screen crosses the
// chain), F6 paints the box line in the bar colours, F8 hands the terminal to
// a command (SCRPROBE --command, which waits for a line) and takes the screen
// back afterwards, Esc ends.
#include "platform/runtime/dos/chain_image.h"
#include "platform/runtime/screen/screen.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kr::rt;

namespace {

const std::string Enter = "\r";
const std::string Escape = "\x1b";

std::array<std::string, 20> keyCodeTable() {
    std::array<std::string, 20> table;
    for (int i = 1; i <= 10; ++i) table[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>(127 + i));
    const int rest[] = {141, 149, 146, 144, 8, 17, 29, 28};
    for (int i = 0; i < 8; ++i) table[static_cast<std::size_t>(11 + i)] = std::string(1, static_cast<char>(rest[i]));
    return table;
}

std::string code(const std::string& key) {
    std::string text;
    for (char c : key) text += (text.empty() ? "" : " ") + std::to_string(static_cast<unsigned char>(c));
    return text;
}

void drawFirstScreen() {
    SetColours(7, 1);
    ClearScreen();
    DrawScreenTitle("SCREEN PROBE");
    SetColours(15, 1);
    PrintAt(3, 5, "\xC9" + std::string(28, '\xCD') + "\xBB");
    PrintAt(4, 5, "\xBA" + FitText("        \x10 ITEM ONE \x11", 28) + "\xBA");
    PrintAt(5, 5, "\xBA" + FitText("  \x18\x19\x1A\x1B \xB0\xB1\xB2 \xB3\xC4\xDA\xBF\xC0\xD9", 28) + "\xBA");
    PrintAt(6, 5, "\xC8" + std::string(28, '\xCD') + "\xBC");
    SetColours(7, 1);
    PrintAt(8, 5, "Press keys; Esc ends.");
    WriteStatusLine(1, "<F3>=Input  <F4>=Save/Restore  <F5>=Chain  <Esc>=End");
}

[[noreturn]] void chainAgain(char** argv) {
    ChainImage image;
    image.put(screen::ChainSection, screen::exportState());
    std::string error;
    const int fd = writeChainImage(image, error);
    if (fd < 0) {
        std::fprintf(stderr, "SCRPROBE: %s\n", error.c_str());
        std::exit(2);
    }
    ::fcntl(fd, F_SETFD, 0);
    ::setenv(kChainFdVariable, std::to_string(fd).c_str(), 1);
    screen::endForChain();
    ::execv("/proc/self/exe", argv);
    std::perror("SCRPROBE: exec");
    std::exit(2);
}

// The command of F8: a line on the terminal's own screen, then a wait for Enter.
int command() {
    std::printf("COMMAND RUNNING, Enter ends it\n");
    std::fflush(stdout);
    char line[80];
    return std::fgets(line, sizeof line, stdin) != nullptr ? 0 : 1;
}

void runCommand(char** argv) {
    const std::string state = screen::exportState();
    screen::shutdown();
    const pid_t pid = ::fork();
    if (pid == 0) {
        char* args[] = {argv[0], const_cast<char*>("--command"), nullptr};
        ::execv("/proc/self/exe", args);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string error;
    if (!screen::start("SCRPROBE", &error) || !screen::importState(state, &error)) {
        std::fprintf(stderr, "SCRPROBE: %s\n", error.c_str());
        std::exit(2);
    }
    PrintAt(22, 5, FitText("Command ended with " + std::to_string(WEXITSTATUS(status)), 30));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--command") return command();
    HandOver handOver = takeHandOver();
    std::string error;
    if (handOver.status == HandOver::Status::Refused) {
        std::fprintf(stderr, "SCRPROBE: %s\n", handOver.error.c_str());
        return 2;
    }
    if (!screen::start("SCRPROBE", &error)) {
        std::fprintf(stderr, "SCRPROBE: %s\n", error.c_str());
        return 2;
    }
    if (handOver.status == HandOver::Status::Valid) {
        const std::string* state = handOver.image.find(screen::ChainSection);
        if (state == nullptr || !screen::importState(*state, &error)) {
            screen::shutdown();
            std::fprintf(stderr, "SCRPROBE: %s\n", state == nullptr ? "no screen in the hand-over" : error.c_str());
            return 2;
        }
        PrintAt(23, 5, "Chained.");
    } else {
        drawFirstScreen();
    }

    const auto table = keyCodeTable();
    for (;;) {
        const std::string key = ReadKey();
        PrintAt(10, 5, FitText("Last key: " + code(key), 30));
        const auto k = static_cast<unsigned char>(key[0]);
        if (k == 27) break;
        if (k == 129) {  // F2
            PrintAt(11, 5, FitText("Raw key: ", 30));
            const std::string raw = GetRawKey();
            PrintAt(11, 5, FitText("Raw key: " + code(raw), 30));
        } else if (k == 130) {  // F3
            const InputResult r =
                InputField(20, 5, "Name: ", 10, {}, "ABC", "SCREEN PROBE", 0, table, Enter, Escape);
            PrintAt(21, 5, FitText("Answer: [" + r.answer + "] key " + code(r.key), 40));
        } else if (k == 131) {  // F4
            const std::string saved = SaveScreen();
            const std::uint8_t colours = CurrentAttribute();
            SetColours(0, 7);
            ClearScreen();
            PrintAt(12, 34, "SCREEN SAVED");
            ReadKey();
            RestoreScreen(saved);
            SetCurrentAttribute(colours);
        } else if (k == 132) {  // F5
            chainAgain(argv);
        } else if (k == 135) {  // F8
            runCommand(argv);
        } else if (k == 133) {  // F6
            const std::uint8_t colours = CurrentAttribute();
            MoveCursor(4, 6);
            SelectBarColours();
            PaintAttributes(28);
            SetCurrentAttribute(colours);
        }
    }
    screen::shutdown();
    return 0;
}
