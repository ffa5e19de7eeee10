// KRTPOST: posts the manual transactions with the posting log.
#include "frame/program.h"
#include "posting/krtpost_program.h"

int main() {
    kr::frame::Program program("KRTPOST");
    return program.run([&] { kr::posting::StartTransactionPosting(program); });
}
