// KRSHELL's steps: colours and cursor, the command, row 25, the chain back to
// the menu.
#include "menu/shell/shell_program.h"

#include "menu/shell/shell_request.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/screen/screen.h"

#include <cstdlib>

namespace kr::menu {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The message on row 24 until the user presses Enter or Esc.
void tellUser(std::string_view message) {
    rt::PrintAt(24, 1, rt::FitText(message, 80));
    rt::WriteStatusLine(1, "<Enter>=Continue");
    rt::AlertSound();
    for (;;) {
        const std::string key = rt::ReadKey();
        if (key == "\r" || key == "\x1B") break;
    }
    rt::PrintAt(24, 1, std::string(80, ' '));
}

// The child gets the terminal: the screen is kept, the terminal session ended
// for the child's run and started again on the kept screen afterwards.
void runOnTerminal(const std::vector<std::string>& argv) {
    std::string error;
    int status = 0;
    if (rt::screen::backEnd() == rt::screen::BackEnd::Terminal) {
        const std::string kept = rt::screen::exportState();
        rt::screen::shutdown();
        status = RunChildProgram(argv, error);
        rt::screen::start("KRSHELL");
        rt::screen::importState(kept);
    } else {
        status = RunChildProgram(argv, error);
    }
    if (status < 0) tellUser("Could not start " + error);
}

}  // namespace

void RunShellProgram(frame::Program& program) {
    frame::CommonBlock& b = program.block();
    program.ReturnProgram = (b.SystemCode.empty() ? std::string("KR") : b.SystemCode) + "MENU";
    rt::SetColours(b.NormalForeground, b.NormalBackground);
    rt::MoveCursor(5, 1);
    rt::HideCursor();

    ShellSettings settings;
    settings.workDirectory = b.FileDirectory[0] + b.DataDirectory + b.SubDirectory[1];
    settings.viewerCommand = program.settings().viewerCommand();
    settings.shellAllowed = program.settings().shellAllowed();
    settings.shellProgram = program.settings().shellProgram();
    settings.userShell = environment("SHELL");
    const ShellPlan plan = PlanShellRequest(b.ProgramParameter(), settings,
                                            [](std::string_view path) { return rt::dos().fs.resolve(path); });
    switch (plan.kind) {
    case ShellPlan::Kind::Refuse:
        tellUser(plan.message);
        break;
    case ShellPlan::Kind::View:
        if (rt::screen::backEnd() == rt::screen::BackEnd::Headless) {
            // Headless runs record the viewed file in the screen log.
            const std::string log = environment("KR_SCREEN_LOG");
            std::string error;
            if (!log.empty() && !RecordViewedFile(log, plan.dosFile, plan.hostFile, error)) tellUser(error);
        } else {
            runOnTerminal(plan.argv);
        }
        break;
    case ShellPlan::Kind::Shell:
        runOnTerminal(plan.argv);
        break;
    }
    rt::WriteStatusLine(1, "");
    program.PrepareForChain();
    program.hooks().chain(program.ReturnProgram);
    std::abort();  // a chain hook does not return
}

}  // namespace kr::menu
