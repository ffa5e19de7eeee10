// KRCONVRT: the upgrade conversion of a company's stored data, started by the
// menu when the options record lacks the conversion mark.
#include "convert/upgrade_conversion.h"
#include "frame/program.h"

int main() {
    kr::frame::Program program("KRCONVRT");
    return program.run([&] { kr::convert::UpgradeConversion(program).RunUpgradeConversion(); });
}
