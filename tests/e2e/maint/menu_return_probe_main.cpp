// A test program that stands in for KRMENU in the program directory of an
// installation: at each start it notes the menu entry mode of the station's
// communication area (byte 84), as the program before it left it, in
// $KR_HOME/menu-starts.log ("chained=yes mode=N", or "chained=no" when the
// session launcher started it), then becomes the real menu in the same
// process, with the chain hand-over and every inherited descriptor as they
// came.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/runtime/dos/chain_image.h"
#include "platform/runtime/dos/comm_area.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/dos/installation_settings.h"

int main(int, char** argv) {
    const char* home = std::getenv(kr::rt::kHomeVariable);
    const char* station = std::getenv(kr::rt::kStationVariable);
    if (home == nullptr || station == nullptr) {
        std::fprintf(stderr, "KRMENU (test program): started outside a session\n");
        return 99;
    }
    std::string name = station;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int mode = -1;
    {
        kr::rt::CommunicationArea area;
        std::string error;
        if (area.attach(std::string(home) + "/stations/" + name + ".area", error))
            mode = area.readByte(kr::rt::area::kMenuEntryMode);
    }
    const bool chained = std::getenv(kr::rt::kChainFdVariable) != nullptr;
    std::ofstream(std::string(home) + "/menu-starts.log", std::ios::app)
        << "chained=" << (chained ? "yes" : "no") << " mode=" << mode << "\n";
    execv(KR_REAL_MENU, argv);
    std::perror("KRMENU (test program): cannot start the menu");
    return 99;
}
