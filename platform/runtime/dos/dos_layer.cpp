// Configuration of the process's DOS layer and its part of the hand-over.
#include "platform/runtime/dos/dos_layer.h"

namespace kr::rt {

// Builds the DOS layer's state from the settings and carries it across a program change as two
// sections of the hand-over. Configuration is assembled in a separate object and replaces the live
// one only when the base directory can be entered, so a failure leaves the old state and open
// files alone.
bool DosLayer::configure(const InstallationSettings& settings, std::string& error) {
  DosFileSystem configured;
  for (const auto& [letter, host] : settings.drives()) configured.setDrive(letter, host);
  for (const auto& [device, host] : settings.printerDevices()) configured.setDevice(device, host);
  configured.setProgramDirectory(settings.programDirectory());
  configured.setOutsidePrograms(settings.outsidePrograms());
  configured.setCurrentDrive(settings.startDrive());
  if (configured.changeDirectory(settings.baseDirectory()) != 0) {
    error = "the base directory " + settings.baseDirectory() + " does not exist (drive " +
            std::string(1, settings.startDrive()) + " is " + settings.drives().at(settings.startDrive()) + ")";
    return false;
  }
  // Files opened under the old mapping are closed before that mapping is replaced.
  files.closeAll();
  fs = std::move(configured);
  return true;
}

void DosLayer::exportState(ChainImage& image) const {
  image.put(kDosPathsSection, fs.exportState());
  image.put(kDosFilesSection, files.exportState());
}

bool DosLayer::importState(const ChainImage& image, std::string& error) {
  const std::string* paths = image.find(kDosPathsSection);
  const std::string* open = image.find(kDosFilesSection);
  if (paths == nullptr || open == nullptr) {
    error = "the hand-over carries no DOS state";
    return false;
  }
  // Paths are restored first; if they are refused, the open files are not tried.
  return fs.importState(*paths, error) && files.importState(*open, error);
}

DosLayer& dos() {
  static DosLayer layer;
  return layer;
}

}  // namespace kr::rt
