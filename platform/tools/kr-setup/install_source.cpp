// Reading the install folder.
#include "platform/tools/kr-setup/install_source.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/recman/template_format.h"
#include "platform/runtime/dos/dos_names.h"

namespace kr::setup {
namespace {

namespace fs = std::filesystem;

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
// host name first (".tpl" for templates).
bool readFolder(const fs::path& folder, const std::string& suffix, std::map<std::string, std::string>& files,
                std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return true;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    if (!suffix.empty()) {
      if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      name.resize(name.size() - suffix.size());
    }
    if (rt::canonicalDosName(name).empty()) {
      error = entry.path().string() + ": \"" + name + "\" is not a DOS file name";
      return false;
    }
    std::string bytes;
    if (!readWhole(entry.path(), bytes, error)) return false;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    files[name] = std::move(bytes);
  }
  if (ec) {
    error = "cannot list " + folder.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

std::string installDirectory() {
  const char* over = std::getenv(kInstallDirectoryVariable);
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
  if (!readFolder(root / "templates", ".tpl", read.templates, error) ||
      !readFolder(root / "base", "", read.baseFiles, error) ||
      !readFolder(root / "help", "", read.helpFiles, error) ||
      !readFolder(root / "resource", "", read.resourceFiles, error))
    return false;
  for (const auto& [name, text] : read.templates) {
    recman::FileDefinition def;
    std::string why;
    if (!recman::parseTemplate(text, def, why)) {
      error = (root / "templates" / (name + ".tpl")).string() + " " + why;
      return false;
    }
  }
  source = std::move(read);
  return true;
}

}  // namespace kr::setup
