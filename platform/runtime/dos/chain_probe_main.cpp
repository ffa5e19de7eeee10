// DOSPROBE: a test program that chains itself through the hand-over. Started
// with the argument "first" it sets up a current directory, a sequential and a
// random plain file and a section of its own, then chains DOSPROBE; the
// chained run reports on stdout what it found. A refused hand-over ends it
// with exit status 3 and the reason on stderr.
#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/runtime/dos/chain_exec.h"
#include "platform/runtime/dos/chain_image.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/dos/installation_settings.h"

using namespace kr::rt;

namespace {

const std::string kPayload("probe payload\0with a zero byte", 30);

int first() {
  DosLayer& d = dos();
  if (d.fs.changeDirectory("C:\\SUITE\\WORK") != 0) return 10;
  if (d.files.openSequential(7, "REPORT.OUT", PlainFileMode::Output) != 0) return 11;
  if (d.files.writeLine(7, "FIRST") != 0) return 12;
  if (d.files.openRandom(8, "C:\\SUITE\\DATA.DAT", 10) != 0) return 13;
  if (d.files.putRecord(8, 2, "REC2") != 0) return 14;
  std::printf("first run done\n");  // still buffered when the chain starts
  ChainImage image;
  image.put("probe", kPayload);
  const std::string error = chainTo(image, "DOSPROBE");
  std::fprintf(stderr, "%s\n", error.c_str());
  return 2;
}

int chained() {
  const char* fdText = std::getenv(kChainFdVariable);
  const int handOverFd = fdText != nullptr ? std::atoi(fdText) : -1;
  HandOver h = takeHandOver();
  if (h.status == HandOver::Status::Absent) {
    std::fprintf(stderr, "no hand-over\n");
    return 4;
  }
  if (h.status == HandOver::Status::Refused) {
    std::fprintf(stderr, "refused: %s\n", h.error.c_str());
    return 3;
  }
  DosLayer& d = dos();
  std::string error;
  if (!d.importState(h.image, error)) {
    std::fprintf(stderr, "import: %s\n", error.c_str());
    return 5;
  }
  const std::string* section = h.image.find("probe");
  std::printf("section=%s\n", section != nullptr && *section == kPayload ? "intact" : "wrong");
  std::printf("drive=%c dir=%s\n", d.fs.currentDrive(), d.fs.currentDirectory().c_str());
  std::printf("offset7=%lld\n", static_cast<long long>(d.files.offset(7)));
  bool cloexec = true;
  for (int fd : d.files.descriptors()) cloexec = cloexec && (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
  std::printf("cloexec=%s\n", cloexec ? "yes" : "no");
  std::printf("handover-closed=%s\n", ::fcntl(handOverFd, F_GETFD) == -1 ? "yes" : "no");
  std::printf("variable=%s\n", std::getenv(kChainFdVariable) == nullptr ? "gone" : "set");
  std::string record;
  d.files.getRecord(8, 2, record);
  std::printf("record2=[%s]\n", record.c_str());
  d.files.getRecord(8, 1, record);
  std::printf("record1=[%s]\n", record.c_str());
  if (d.files.writeLine(7, "SECOND") != 0) return 6;
  d.files.closeAll();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  InstallationSettings settings;
  std::string error;
  if (!InstallationSettings::loadFromEnvironment(settings, error) || !dos().configure(settings, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 9;
  }
  if (argc > 1 && std::strcmp(argv[1], "first") == 0) return first();
  return chained();
}
