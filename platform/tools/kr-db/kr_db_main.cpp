// kr-db: inspects, dumps, loads, creates and backs up record-manager files.
#include <iostream>

#include "platform/tools/kr-db/kr_db.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kr::tools::runKrDb(args, std::cin, std::cout, std::cerr);
}
