// Running a program from an argument vector with fork and execv, its output
// in an unnamed scratch file.
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kr::testsupport {

// Runs a program to its end and returns its status and output, and reads whole files for the
// callers. The child writes to an unlinked scratch file, which the parent reads only after
// waitpid, so large output can't block the child. An empty argv, or a failed scratch file or fork,
// leaves the status at -1, while a failed execv gives 127.
ProgramRun RunProgram(const std::vector<std::string>& argv, Collect collect,
                      const std::vector<std::string>& environment) {
    ProgramRun run;
    if (argv.empty()) return run;
    char name[] = "/tmp/kr_e2e_outXXXXXX";
    const int out = ::mkstemp(name);
    if (out < 0) return run;
    ::unlink(name);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const std::string& e : environment) {
            const std::size_t eq = e.find('=');
            if (eq != std::string::npos) ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        ::dup2(out, 1);
        if (collect == Collect::OutputAndErrors) ::dup2(out, 2);
        ::close(out);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    if (pid < 0) {
        ::close(out);
        return run;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Parent and child share one file offset, which the child's writing has moved to the end, so
    // it is set back before reading.
    char buf[4096];
    ::lseek(out, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(out, buf, sizeof buf)) > 0;) run.output.append(buf, static_cast<std::size_t>(n));
    ::close(out);
    return run;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kr::testsupport
