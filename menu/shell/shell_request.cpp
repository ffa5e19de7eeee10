// Deciding and running KRSHELL's one command.
#include "menu/shell/shell_request.h"

#include "platform/runtime/screen/cp437.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>


namespace kr::menu {
namespace {

// Changes the ASCII letters a to z and leaves other bytes alone, so the result does not depend on
// the locale. PlanShellRequest folds both sides of its directory comparison with it, because DOS
// paths ignore case.
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The kind stays at its default, Refuse, and argv stays empty, so a refused plan carries nothing
// that could be started.
ShellPlan refuse(std::string message) {
    ShellPlan plan;
    plan.message = std::move(message);
    return plan;
}

}  // namespace

// Decides without starting anything: the caller runs the argv of the plan it gets back. The checks
// go from the form of the parameter to the place of the file, then its existence, then the viewer,
// and the first that fails supplies the message.
ShellPlan PlanShellRequest(std::string_view parameter, const ShellSettings& settings, const DosResolver& resolve) {
    ShellPlan plan;
    if (parameter.empty()) {
        if (!settings.shellAllowed) return refuse("The command shell is switched off for this installation.");
        // The installation's shell wins over the user's; $SHELL counts only when shellProgram is
        // empty.
        const std::string shell = !settings.shellProgram.empty() ? settings.shellProgram : settings.userShell;
        if (shell.empty()) return refuse("No command shell is set up: $SHELL is empty.");
        plan.kind = ShellPlan::Kind::Shell;
        plan.argv = {shell};
        return plan;
    }
    // The match is case-sensitive and includes the blank, so "SXVIEW" alone and "sxview ..." are
    // refused. substr shortens itself to a brief parameter and cannot throw here.
    if (parameter.substr(0, ViewerCommandPrefix.size()) != ViewerCommandPrefix)
        return refuse("Not a viewer command, not run: " + std::string(parameter.substr(0, 40)));
    const std::string_view path = parameter.substr(ViewerCommandPrefix.size());
    const rt::HostPath file = resolve(path);
    const rt::HostPath work = resolve(settings.workDirectory);
    // Splits the resolved path, not the typed one: "C:\SUITE\WORK01\SCRN.TMP" splits at offset 15
    // and leaves "C:\SUITE\WORK01", which must equal the work directory. A file in a subdirectory
    // has a longer parent and is refused.
    const auto slash = file.dos.rfind('\\');
    if (path.empty() || file.error != 0 || work.error != 0 || slash == std::string::npos ||
        upper(file.dos.substr(0, slash)) != upper(work.dos) || file.isDevice || file.isDirectory)
        return refuse("Not a report file of the work directory, not shown: " + std::string(path.substr(0, 30)));
    if (!file.exists) return refuse("The report file " + file.dos + " does not exist.");
    if (settings.viewerCommand.empty()) return refuse("No viewer is set up for this installation.");
    plan.kind = ShellPlan::Kind::View;
    plan.argv = settings.viewerCommand;
    // The path goes last as an argument of its own, so blanks or shell characters in it cannot
    // split it.
    plan.argv.push_back(file.host);
    plan.dosFile = file.dos;
    plan.hostFile = file.host;
    return plan;
}

int RunChildProgram(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "no program to run";
        return -1;
    }
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which must stay unchanged until the exec.
    // Building the list before fork spares the child any allocation.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The child reports a failed exec through a close-on-exec pipe.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct sigaction ignore {}, oldInt {}, oldQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // Ignored before the fork, so that an interrupt typed while the child runs does not end this
    // program too.
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    const pid_t pid = fork();
    if (pid == 0) {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGQUIT, &oldQuit, nullptr);
        // Ignored signals stay ignored across exec, so the child needs the default action back
        // before it starts the program.
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        // Moving the write end to 3 lets one range starting at 4 close everything else. dup3 sets
        // close-on-exec again, since a duplicate does not inherit that flag.
        if (report[1] != 3) {
            dup3(report[1], 3, O_CLOEXEC);
            report[1] = 3;
        }
        // Everything but 0, 1, 2 and the report pipe (now 3) goes.
#ifdef SYS_close_range
        if (syscall(SYS_close_range, 4U, ~0U, 0U) != 0)
#endif
        {
            const long max = sysconf(_SC_OPEN_MAX);
            for (long fd = 4; fd < (max > 0 ? max : 1024); ++fd) close(static_cast<int>(fd));
        }
        execvp(args[0], args.data());
        const int e = errno;
        // _exit leaves out the exit handlers and the stdio buffers copied from the parent, which
        // would otherwise be flushed twice.
        if (write(3, &e, sizeof e) < 0) _exit(127);
        _exit(127);
    }
    const int forkError = errno;
    // The parent's copy must go before the read below; while it is open, the pipe never reaches
    // its end.
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGQUIT, &oldQuit, nullptr);
        error = std::strerror(forkError);
        return -1;
    }
    int execError = 0;
    ssize_t got;
    // A successful exec closes the pipe and gives 0 bytes; a failed one delivers the child's
    // errno.
    do got = read(report[0], &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    if (got == static_cast<ssize_t>(sizeof execError)) {
        error = argv[0] + ": " + std::strerror(execError);
        return -1;
    }
    // A child ended by SIGKILL (9) gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool RecordViewedFile(const std::string& logPath, const std::string& dosFile, const std::string& hostFile,
                      std::string& error) {
    std::ifstream in(hostFile, std::ios::binary);
    if (!in) {
        error = "cannot read " + dosFile;
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    const std::string bytes = std::move(content).str();
    // Line ends as the log has them; a form feed or end-of-file mark stays out.
    // The lines are gathered and written at once: a report may be large.
    std::string text = "--- SXVIEW " + dosFile + " ---\n";
    text.reserve(text.size() + bytes.size() + bytes.size() / 4);
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        const bool ended = end != std::string::npos;
        // The last line may lack a newline; end then equals the size, and start moves past it and
        // ends the loop.
        if (!ended) end = bytes.size();
        const std::size_t lineStart = text.size();
        for (std::size_t i = start; i < end;) {
            // Printable ASCII is the same in code page 437; runs of it go as they are.
            std::size_t run = i;
            while (run < end && bytes[run] >= ' ' && bytes[run] < '\x7F') ++run;
            text.append(bytes, i, run - i);
            if (run == end) break;
            const char c = bytes[run];
            if (c != '\r' && c != '\f' && c != '\x1A') text += rt::cp437::toUtf8(std::string_view(&c, 1));
            i = run + 1;
        }
        // An unended tail holding nothing but dropped bytes, such as a lone end-of-file mark, adds
        // no line, while an empty line that had its newline is kept.
        if (ended || text.size() > lineStart) text += '\n';
        start = end + 1;
    }
    std::ofstream log(logPath, std::ios::binary | std::ios::app);
    log << text;
    // Flushing brings a write error to light while the stream can still be tested; the destructor
    // would hide it.
    log.flush();
    if (!log) {
        error = "cannot write the screen log " + logPath;
        return false;
    }
    return true;
}

}  // namespace kr::menu
