// Reading the install folder.
#include "platform/tools/kr-setup/install_source.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/recman/template_format.h"
#include "platform/runtime/dos/dos_names.h"
#include "platform/tools/kr-zoom/zoom_source.h"

namespace kr::setup {
namespace {

namespace fs = std::filesystem;

// Loads the install folder into memory, so that a faulty source is found before the set-up makes
// anything. readInstallSource takes the settings, the templates, the plain files and the zoom
// sources in turn, and parses the templates last. The zoom step must follow the resource files,
// because it compares its output names with theirs. The first error ends the reading.
bool readWhole(const fs::path& path, std::string& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return true;
}

// Every regular file of `folder` by its DOS name; `suffix` is cut from the
// host name first (".tpl" for templates). A name that another folder gave
// already is an error.
bool readFolder(const fs::path& folder, const std::string& suffix, std::map<std::string, std::string>& files,
                std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return true;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    if (!suffix.empty()) {
      // With "<=" a file named just ".tpl" is passed over instead of leaving an empty name. The
      // match is case-sensitive, so "KRONE.TPL" is not taken as a template.
      if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      name.resize(name.size() - suffix.size());
    }
    // The canonical form serves only as a test here. The key keeps the name as written, in
    // capitals, because fileHomeOf later needs its dot.
    if (rt::canonicalDosName(name).empty()) {
      error = entry.path().string() + ": \"" + name + "\" is not a DOS file name";
      return false;
    }
    std::string bytes;
    if (!readWhole(entry.path(), bytes, error)) return false;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // emplace keeps the first entry and reports the second. As the key is in capitals,
    // "krmenu.mdf" and "KRMENU.MDF" clash even on a host that tells them apart.
    if (!files.emplace(name, std::move(bytes)).second) {
      error = entry.path().string() + ": another file of the installation data is named " + name + " already";
      return false;
    }
  }
  // When the folder cannot be opened the loop runs zero times, so the error has to be looked for
  // after it.
  if (ec) {
    error = "cannot list " + folder.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// The zoom sources of `folder` (*.zoom, in name order), parsed and checked
// together as kr-zoom does it, into the records of a zoom definition file.
bool readZoomSources(const fs::path& folder, InstallSource& read, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return true;
  std::vector<fs::path> paths;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".zoom") paths.push_back(entry.path());
  }
  if (ec) {
    error = "cannot list " + folder.string() + ": " + ec.message();
    return false;
  }
  if (paths.empty()) return true;
  // Directory iteration has no fixed order; sorting makes the parse order, and with it the first
  // error reported, repeatable.
  std::sort(paths.begin(), paths.end());
  tools::ZoomSource zoom;
  for (const fs::path& path : paths) {
    std::string text;
    if (!readWhole(path, text, error)) return false;
    if (std::string why = tools::ParseZoomSource(text, path.string(), zoom); !why.empty()) {
      error = why;
      return false;
    }
    read.zoomSources.push_back(path.filename().string());
  }
  if (std::string why = tools::ZoomFileRecords(zoom, read.zoomRecords); !why.empty()) {
    error = folder.string() + ": " + why;
    return false;
  }
  // plainFiles lays down the resource files first and zoomFiles skips a name that exists, so a
  // clash would leave the compiled definitions out without a message. The keys are in capitals and
  // match these names directly.
  for (const char* name : kZoomFileNames) {
    if (read.resourceFiles.count(name) != 0) {
      error = "the resource file " + std::string(name) + " would stand where the zoom sources of " +
              folder.string() + " are compiled to";
      return false;
    }
  }
  return true;
}

}  // namespace

std::string installDirectory() {
  const char* over = std::getenv(kInstallDirectoryVariable);
  // A variable that is set but empty counts as not set.
  return over != nullptr && *over != '\0' ? std::string(over) : std::string(KR_INSTALL_DIR_DEFAULT);
}

bool readInstallSource(const std::string& directory, InstallSource& source, std::string& error) {
  InstallSource read;
  read.directory = directory;
  const fs::path root(directory);
  if (!readWhole(root / "kr.conf", read.settingsText, error)) {
    error += " (the settings of a new installation)";
    return false;
  }
  if (!readFolder(root / "templates", ".tpl", read.templates, error)) return false;
  // base, help and resource folders of the install folder and of each of its
  // subfolders (a part of the module keeps its files together: install/menu).
  std::vector<fs::path> owners{root};
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(root, ec)) {
    // Just one level is searched. A subfolder without base, help or resource adds nothing, since
    // readFolder accepts a missing folder.
    if (entry.is_directory()) owners.push_back(entry.path());
  }
  std::sort(owners.begin(), owners.end());
  for (const fs::path& owner : owners) {
    // The three maps are shared by the owners, which is how a name in two subfolders is noticed.
    // The same name under base and under help is no clash.
    if (!readFolder(owner / "base", "", read.baseFiles, error) ||
        !readFolder(owner / "help", "", read.helpFiles, error) ||
        !readFolder(owner / "resource", "", read.resourceFiles, error))
      return false;
  }
  if (!readZoomSources(root / "zoom", read, error)) return false;
  // The parsed definition is thrown away, as createRecordFile takes the text again; this pass is
  // here to stop a bad template before any file is made.
  for (const auto& [name, text] : read.templates) {
    recman::FileDefinition def;
    std::string why;
    if (!recman::parseTemplate(text, def, why)) {
      error = (root / "templates" / (name + ".tpl")).string() + " " + why;
      return false;
    }
  }
  // The caller's source is replaced only on success; after an error it is as it was.
  source = std::move(read);
  return true;
}

}  // namespace kr::setup
