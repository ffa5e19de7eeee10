// The directory rule applied to the installation's files.
#include "platform/tools/kr-setup/file_placement.h"

#include <cctype>

#include "frame/common_block.h"
#include "frame/data_file_path.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/dos/module_codes.h"

namespace kr::setup {
namespace {

// Turns a DOS file name into the directory where the programs look for it. fileHomeOf sorts a name
// into company, work or user by its dot and its first two letters. directoryFor instead fills a
// CommonBlock from the settings and lets the frame's own resolver decide. Both go through
// isLedgerData, so a change to the ledger rule reaches both answers.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The menu treats a general ledger name that is not a work file as company
// data even when it holds a "." (the chart "GLCHART." + code).
bool isLedgerData(std::string_view dosName) {
  const std::string name = upper(dosName);
  // The length tests come first because compare throws when its start lies past the end, as size()
  // - 3 would for "GL". "GLCHART.ABC" passes, while "GLWORK.TMP" does not.
  return name.size() >= 2 && name.compare(0, 2, "GL") == 0 &&
         !(name.size() >= 3 && name.compare(name.size() - 3, 3, "TMP") == 0);
}

}  // namespace

FileHome fileHomeOf(std::string_view dosName) {
  if (dosName.find('.') == std::string_view::npos || isLedgerData(dosName)) return FileHome::Company;
  return upper(dosName.substr(0, 2)) == rt::kModuleCodeList.substr(0, 2) ? FileHome::User : FileHome::Work;
}

std::string directoryFor(std::string_view dosName, const rt::InstallationSettings& settings,
                         const Placement& where) {
  frame::CommonBlock block;
  block.ModuleCodeList = std::string(rt::kModuleCodeList);
  block.DriveTableOffset = rt::area::kDriveTable;
  block.DataDirectory = settings.dataRoot();
  block.SubDirectory = {"\\" + where.company, "\\" + where.workDirectory, "\\" + where.userDirectory};
  const std::string table = settings.driveTable();
  // The resolver asks by offset in the communication area, so the table's start is subtracted:
  // kDriveTable + 3 reads table[3]. An offset outside the table reads as 0.
  const frame::AreaByteReader driveTable = [&table](int offset) {
    const int at = offset - rt::area::kDriveTable;
    return static_cast<unsigned char>(at >= 0 && at < static_cast<int>(table.size()) ? table[at] : 0);
  };
  // Ledger data is found as a name without "." would be.
  const std::string_view ruled = isLedgerData(dosName) ? dosName.substr(0, dosName.find('.')) : dosName;
  // "GLCHART.ABC" is passed as "GLCHART", since its dot would otherwise mark it as a work file.
  return frame::ResolveDataFilePath(block, ruled, driveTable);
}

std::string templateDirectory(const rt::InstallationSettings& settings) {
  return std::string(1, settings.startDrive()) + ":" + settings.dataRoot() + "\\DATA";
}

std::string helpDirectory(const rt::InstallationSettings& settings) {
  return std::string(1, settings.startDrive()) + ":" + settings.dataRoot() + "\\HELP";
}

std::string resourceDirectory(const rt::InstallationSettings& settings) {
  return std::string(1, settings.driveFor("LOW")) + ":" + settings.dataRoot() + "\\RESOURCE";
}

bool isReservedDirectoryName(std::string_view name) {
  const std::string n = upper(name);
  return n == "DATA" || n == "HELP" || n == "RESOURCE";
}

}  // namespace kr::setup
