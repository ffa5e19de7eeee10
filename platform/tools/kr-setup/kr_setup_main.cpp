// kr-setup: creates an installation, a company and a station from the
// installation data of install/, standing in for the suite's set-up.
//
//   kr-setup --home DIR [--company CODE] [--name "FIRM NAME"] [--station NAME] [--demo]
//
// Exit status: 0 when done, 1 when refused (an existing company) or failed,
// 2 for a wrong command line.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/recman/record_manager.h"
#include "platform/tools/kr-setup/install_source.h"
#include "platform/tools/kr-setup/installation_setup.h"
#include "platform/tools/kr-setup/setup_options.h"

namespace {

// The directory of this program: the programs of the module lie beside it.
std::string ownDirectory() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  namespace k = kr::setup;
  k::SetupOptions options;
  std::string error;
  if (!k::parseSetupOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "kr-setup: %s\n%s", error.c_str(), k::setupUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(k::setupUsage(), stdout);
    return 0;
  }
  k::InstallSource source;
  if (!k::readInstallSource(k::installDirectory(), source, error)) {
    std::fprintf(stderr, "kr-setup: %s\n", error.c_str());
    return 1;
  }
  const k::SetupResult result = k::setUp(options, source, ownDirectory());
  kr::recman::closeAll();
  for (const std::string& line : result.lines) std::printf("made %s\n", line.c_str());
  if (result.outcome != k::SetupResult::Outcome::Done) {
    std::fprintf(stderr, "kr-setup: %s\n", result.message.c_str());
    return 1;
  }
  return 0;
}
