// Stands in for a program of the installation in the cash balance bench's
// program directory: notes its name and the monotonic clock (nanoseconds) in
// $KR_HOME/chain-marks.log, then becomes the real program of the build in the
// same process, with the chain hand-over and every inherited descriptor as
// they came. Marks at KRCSHBLD and at the menu after it time the two report
// programs alone inside a whole session.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int, char** argv) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::string name = argv[0];
    name = name.substr(name.rfind('/') + 1);
    const char* home = std::getenv("KR_HOME");
    const std::string line =
        name + " " + std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec) + "\n";
    const int fd = ::open((std::string(home ? home : ".") + "/chain-marks.log").c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        std::perror("chain mark: cannot write the marks");
        return 99;
    }
    ::close(fd);
    const std::string real = std::string(KR_BIN_DIR) + "/" + name;
    ::execv(real.c_str(), argv);
    std::perror("chain mark: cannot start the program");
    return 99;
}
