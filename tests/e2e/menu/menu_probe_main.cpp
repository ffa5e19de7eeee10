// A stand-in for a module program in the menu's sessions (installed under the
// name of the program it stands for). Chained by the menu, it appends what
// it was handed to the call log named by MENU_PROBE_LOG. At its first call it
// changes what each kind of menu start refreshes (the company name in the
// options record, one more cash account, the lock retry limit in the area)
// and goes back to the menu with the entry mode of MENU_PROBE_MODE; later
// calls go back with mode 1.
#include "frame/program.h"
#include "platform/runtime/dos/comm_area_map.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int OpInsert = 2;
constexpr int OpUpdate = 3;
constexpr int OpGetEqual = 5;

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

int callsSoFar(const std::string& log) {
    std::ifstream in(log);
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

}  // namespace

int main() {
    kr::frame::Program p("KRTRNENT");
    return p.run([&p] {
        kr::frame::CommonBlock& b = p.block();
        const std::string log = env("MENU_PROBE_LOG");
        const int calls = callsSoFar(log);
        std::ostringstream line;
        line << "call " << calls + 1 << ": option " << p.area().readByte(kr::rt::area::kOptionNumber) << ", parameter ["
             << b.ProgramParameter() << "], company [" << b.CompanyName << "], cash accounts " << b.CashAccountCount
             << ", lock retries " << b.LockRetryLimit;
        std::ofstream(log, std::ios::app) << line.str() << "\n";

        int mode = 1;
        if (calls == 0) {
            mode = std::atoi(env("MENU_PROBE_MODE").c_str());
            std::string key = "R0";
            if (p.PerformFileOperation(13, OpGetEqual, key, 0) == 0) {
                std::string name = "RENAMED COMPANY";
                name.resize(50, ' ');
                b.RecordBuffer[13].replace(2, 50, name);
                p.PerformFileOperation(13, OpUpdate, key, 0);
            }
            std::string account = "99999999EXTRA ACCOUNT";
            account.resize(55, ' ');
            b.RecordBuffer[2] = account;
            key = account.substr(0, 8);
            p.PerformFileOperation(2, OpInsert, key, 0);
            p.area().writeByte(kr::rt::area::kLockRetryLimit, 7);
        }
        p.area().writeByte(kr::rt::area::kMenuEntryMode, mode);
        p.ReturnProgram = "KRMENU";
        p.ExitAndChain();
    });
}
