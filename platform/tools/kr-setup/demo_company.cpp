// Reading the demo company's records.
#include "platform/tools/kr-setup/demo_company.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/runtime/dos/dos_names.h"
#include "platform/runtime/values/blank_text.h"
#include "platform/tools/kr-db/dump_format.h"

namespace kr::setup {

namespace fs = std::filesystem;

// Reads the demo folder into a map from upper-case file name to records, and puts a firm name into
// the control records. Files other than .txt are passed over, and each remaining line is decoded
// by kr-db's unescapeRecord. The result is built aside and handed over at the end, so a failure
// leaves the caller's map as it was.
bool readDemoRecords(const std::string& installDirectory, DemoRecords& records, std::string& error) {
  const fs::path folder = fs::path(installDirectory) / kDemoFolder;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = "the demo data " + folder.string() + " is missing";
    return false;
  }
  DemoRecords read;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
    std::string name = entry.path().stem().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (rt::canonicalDosName(name).empty()) {
      error = entry.path().string() + ": \"" + name + "\" is not a DOS file name";
      return false;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    if (!in) {
      error = "cannot read " + entry.path().string();
      return false;
    }
    // Makes the entry even for a file without lines, so the name appears with an empty list.
    std::vector<std::string>& file = read[name];
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      // Blank lines are skipped but still counted, which keeps the line number in messages true to
      // the file.
      if (line.empty()) continue;
      std::string record, why;
      if (!tools::unescapeRecord(line, record, why)) {
        error = entry.path().string() + " line " + std::to_string(number) + ": " + why;
        return false;
      }
      file.push_back(std::move(record));
    }
  }
  if (ec) {
    error = "cannot read " + folder.string() + ": " + ec.message();
    return false;
  }
  records = std::move(read);
  return true;
}

std::vector<std::string> demoControlRecords(std::vector<std::string> control, std::string_view firmName) {
  // Exactly 50 bytes replace 50, so the fields after position 52 stay in place. Records that are
  // shorter or not "R0" pass unchanged.
  for (std::string& r : control)
    if (r.size() >= 52 && r.compare(0, 2, "R0") == 0) r.replace(2, 50, rt::blankPadded(firmName, 50));
  return control;
}

}  // namespace kr::setup
