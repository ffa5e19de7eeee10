// The process's DOS layer: its DOS paths with the current drive and
// directories, and its plain files, configured from the installation settings
// at start or taken over from the program that chained this one.
#pragma once

#include <string>

#include "platform/runtime/dos/chain_image.h"
#include "platform/runtime/dos/dos_file_system.h"
#include "platform/runtime/dos/installation_settings.h"
#include "platform/runtime/dos/plain_files.h"

namespace kr::rt {

// Hand-over sections written by this layer.
inline constexpr const char* kDosPathsSection = "dos.paths";
inline constexpr const char* kDosFilesSection = "dos.files";

class DosLayer {
 public:
  DosFileSystem fs;
  PlainFileTable files{fs};

  // Drives, printer devices, the program directory (KR_PROGRAM_DIR when set)
  // and the installed outside programs from the settings; the current drive
  // is the base directory's, whose current directory becomes the data root.
  bool configure(const InstallationSettings& settings, std::string& error);

  // The current drive and directories and the open plain files, into and out
  // of a hand-over. importState expects configure to have run.
  void exportState(ChainImage& image) const;
  bool importState(const ChainImage& image, std::string& error);
};

// The one DOS layer of this process.
DosLayer& dos();

}  // namespace kr::rt
