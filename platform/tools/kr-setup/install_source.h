// The installation data kr-setup lays down, read from the install folder of
// the source tree (KR_INSTALL_DIR takes its place when set):
//
//   kr.conf          the settings a new installation starts with;
//                    "@PROGRAM_DIRECTORY@" stands for the program directory
//   templates/*.tpl  record-manager file templates, one per file, named by the
//                    file's DOS name + ".tpl" (a name that keeps its dot, such
//                    as "SXSEC.", is written "SXSEC..tpl")
//   base/*           plain files of the base directory (the version file)
//   help/*           plain files of the help directory (<base>\HELP)
//   resource/*       plain files of the resource directory (<base>\RESOURCE
//                    on the "LOW" drive: the menu definition)
//   zoom/*.zoom      zoom sources (the syntax of kr-zoom), compiled together
//                    into the zoom definition files KRZOOM.ZDF and SXZOOM.ZDF
//                    of the resource directory
//
// base, help and resource folders are also taken from every subfolder of the
// install folder (install/menu/resource/KRMENU.MDF), so that each part of the
// module keeps its installation files together; one name in two places is an
// error. Other files and folders (test fixtures) are not laid down.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kr::setup {

inline constexpr const char* kInstallDirectoryVariable = "KR_INSTALL_DIR";
inline constexpr const char* kProgramDirectoryMark = "@PROGRAM_DIRECTORY@";

struct InstallSource {
  std::string directory;
  std::string settingsText;                      // kr.conf
  std::map<std::string, std::string> templates;  // DOS file name -> template text
  std::map<std::string, std::string> baseFiles;  // DOS file name -> bytes
  std::map<std::string, std::string> helpFiles;
  std::map<std::string, std::string> resourceFiles;
  std::vector<std::string> zoomSources;  // the zoom sources read, by host file name
  std::vector<std::string> zoomRecords;  // the records of their zoom definition files
};

// The zoom definition files made from the zoom sources: the menu's (KRZOOM)
// and the suite's default (SXZOOM).
inline constexpr const char* kZoomFileNames[] = {"KRZOOM.ZDF", "SXZOOM.ZDF"};

// The install folder: KR_INSTALL_DIR, else the one this program was built from.
std::string installDirectory();

// Reads everything listed above; a missing subfolder is an empty one. False
// with a message for a missing kr.conf, an unreadable file, a file name that
// is not a DOS 8.3 name, a template that is not a usable definition, a zoom
// source at fault (the first line at fault is named) or a resource file
// named as a zoom definition file.
bool readInstallSource(const std::string& directory, InstallSource& source, std::string& error);

}  // namespace kr::setup
