// fork, exec and wait for one program of the session.
#include "platform/tools/kr/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

extern char** environ;

namespace kr::session {
namespace {

// The name the ended process carries (a zombie keeps its command name until
// it is reaped): the last program it ran.
std::string commandName(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// Sets a signal's handling for the lifetime of the object.
class SignalHandling {
 public:
  SignalHandling(int signal, void (*handler)(int)) : signal_(signal) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_, &action, &previous_);
  }
  ~SignalHandling() { ::sigaction(signal_, &previous_, nullptr); }
  SignalHandling(const SignalHandling&) = delete;
  SignalHandling& operator=(const SignalHandling&) = delete;

 private:
  int signal_;
  struct sigaction previous_ {};
};

// Blocks the signals the session waits for while a program runs, for the
// lifetime of the object.
class BlockedSignals {
 public:
  BlockedSignals() {
    sigemptyset(&set_);
    for (const int signal : {SIGCHLD, SIGTERM, SIGHUP}) sigaddset(&set_, signal);
    ::sigprocmask(SIG_BLOCK, &set_, &previous_);
  }
  ~BlockedSignals() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  BlockedSignals(const BlockedSignals&) = delete;
  BlockedSignals& operator=(const BlockedSignals&) = delete;
  const sigset_t& set() const { return set_; }

 private:
  sigset_t set_;
  sigset_t previous_;
};

}  // namespace

ProgramEnd runChild(const std::string& hostPath, const std::vector<std::string>& arguments) {
  ProgramEnd end;
  end.program = arguments.empty() ? hostPath : arguments[0];
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const SignalHandling interrupt(SIGINT, SIG_IGN);
  const SignalHandling quit(SIGQUIT, SIG_IGN);
  const SignalHandling children(SIGCHLD, SIG_DFL);  // ended children wait to be reaped
  const BlockedSignals waitedFor;
  int reportPipe[2];
  if (::pipe2(reportPipe, O_CLOEXEC) != 0) {
    end.error = std::string("cannot start ") + end.program + ": " + std::strerror(errno);
    return end;
  }
  const pid_t session = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    end.error = std::string("cannot start ") + end.program + ": " + std::strerror(errno);
    ::close(reportPipe[0]);
    ::close(reportPipe[1]);
    return end;
  }
  if (pid == 0) {
    // Only async-signal-safe calls from here to the exec.
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // A program never outlives its session: killed or not, when the session
    // ends its program is hung up, and the record locks it holds (a lock
    // group's token among them) go with it. The setting survives the exec
    // and every chain after it.
    ::prctl(PR_SET_PDEATHSIG, SIGHUP);
    if (::getppid() != session) ::_exit(129);
    // Nothing the session was given beyond the standard three goes on; the
    // report pipe is close-on-exec and so closes itself.
    if (reportPipe[1] > 3) ::syscall(SYS_close_range, 3u, static_cast<unsigned>(reportPipe[1] - 1), 0u);
    ::syscall(SYS_close_range, static_cast<unsigned>(reportPipe[1] + 1), ~0u, 0u);
    ::execve(hostPath.c_str(), argv.data(), environ);
    const int cause = errno;
    [[maybe_unused]] const ssize_t n = ::write(reportPipe[1], &cause, sizeof cause);
    ::_exit(127);
  }
  ::close(reportPipe[1]);
  int execError = 0;
  ssize_t got;
  do {
    got = ::read(reportPipe[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  ::close(reportPipe[0]);

  // Until the program has ended. A session told to end passes it on to its
  // program and waits for it, so that no program of the station outlives the
  // station's lock.
  for (;;) {
    siginfo_t ended {};
    if (::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT | WNOHANG) == 0 && ended.si_pid == pid)
      break;
    siginfo_t got {};
    const int signal = ::sigwaitinfo(&waitedFor.set(), &got);
    if ((signal == SIGTERM || signal == SIGHUP) && end.terminatedBy == 0) {
      end.terminatedBy = signal;
      ::kill(pid, signal);
    }
  }
  const std::string last = commandName(pid);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (got == static_cast<ssize_t>(sizeof execError)) {
    end.error = "cannot start " + end.program + " (" + hostPath + "): " + std::strerror(execError);
    return end;
  }
  end.started = true;
  if (!last.empty()) end.program = last;
  if (WIFSIGNALED(status)) {
    end.signalled = true;
    end.signal = WTERMSIG(status);
  } else if (WIFEXITED(status)) {
    end.exitStatus = WEXITSTATUS(status);
  }
  return end;
}

std::string describeEnd(const ProgramEnd& end) {
  if (!end.started) return end.error;
  if (end.signalled) {
    const char* name = ::strsignal(end.signal);
    return end.program + " was ended by signal " + std::to_string(end.signal) + " (" +
           (name != nullptr ? name : "unknown signal") + ")";
  }
  return end.program + " ended with exit status " + std::to_string(end.exitStatus);
}

}  // namespace kr::session
