// The order of kr-setup's work: decide, check, then create.
#include "platform/tools/kr-setup/installation_setup.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/dos_file_system.h"
#include "platform/runtime/dos/installation_settings.h"
#include "platform/tools/kr-setup/company_files.h"
#include "platform/tools/kr-setup/file_placement.h"
#include "platform/tools/kr-setup/settings_text.h"
#include "platform/tools/kr-zoom/zoom_source.h"

namespace kr::setup {
namespace {

namespace fs = std::filesystem;

// Sets up an installation, or adds a company or a station to an existing one. setUp first works
// out the new settings text in memory, parses it and decides which templates go to which
// directory; the refusals all come in this stage, before anything is made on disk. Builder then
// creates directories and files through the DOS paths of the new settings and notes the new files
// in the list of lines. The settings file is written last, so it names a new company or station
// only once their files are in place.
SetupResult refused(std::string message) {
  SetupResult r;
  r.outcome = SetupResult::Outcome::Refused;
  r.message = std::move(message) + "; nothing was changed";
  return r;
}

SetupResult failed(std::string message) {
  SetupResult r;
  r.outcome = SetupResult::Outcome::Failed;
  r.message = std::move(message);
  return r;
}

bool readWhole(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

bool makeHostDirectories(const std::string& path, std::string& error) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) {
    error = "cannot make " + path + ": " + ec.message();
    return false;
  }
  return true;
}

// The work of one run, with what it has made so far.
class Builder {
 public:
  // Takes the drives from the settings as they will be, so DOS paths resolve as they will for the
  // finished installation. The list of lines belongs to the caller and must outlive the Builder.
  Builder(const rt::InstallationSettings& settings, std::vector<std::string>& lines)
      : lines_(lines) {
    for (const auto& [letter, host] : settings.drives()) dos_.setDrive(letter, host);
  }

  // The host path of a DOS path.
  bool host(const std::string& dosPath, std::string& hostPath, std::string& error) const {
    const rt::HostPath where = dos_.resolve(dosPath);
    if (where.error != 0) {
      error = "the DOS path " + dosPath + " cannot be used (DOS error " + std::to_string(where.error) + ")";
      return false;
    }
    hostPath = where.host;
    return true;
  }

  // Makes the DOS directory and every directory above it; `made` collects
  // the host directories this call created.
  bool directory(const std::string& dosPath, std::string& hostPath, std::string& error,
                 std::vector<std::string>* made = nullptr) {
    std::size_t at = dosPath.find('\\');
    while (at != std::string::npos) {
      const std::size_t next = dosPath.find('\\', at + 1);
      const std::string part = dosPath.substr(0, next);
      if (part.size() > 3) {  // past "C:\"
        const rt::HostPath where = dos_.resolve(part);
        if (where.error != 0) {
          error = "the DOS path " + part + " cannot be used (DOS error " + std::to_string(where.error) + ")";
          return false;
        }
        if (!where.exists) {
          if (::mkdir(where.host.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "cannot make " + where.host + ": " + std::strerror(errno);
            return false;
          }
          // Parents are added before children, so a caller that removes these directories must go
          // through the list backwards.
          if (made != nullptr) made->push_back(where.host);
        } else if (!where.isDirectory) {
          error = where.host + " is in the way of the directory " + part;
          return false;
        }
      }
      at = next;
    }
    return host(dosPath, hostPath, error);
  }

  // Plain files laid into a directory, each only when it is not there yet.
  bool plainFiles(const std::map<std::string, std::string>& files, const std::string& dosDirectory,
                  std::string& error) {
    if (files.empty()) return true;
    std::string dir;
    if (!directory(dosDirectory, dir, error)) return false;
    for (const auto& [name, bytes] : files) {
      std::string path;
      if (!host(dosDirectory + "\\" + name, path, error)) return false;
      // An existing file keeps its contents, whatever they are, so running the setup again does
      // not undo local changes.
      if (fs::exists(path)) continue;
      std::ofstream out(path, std::ios::binary);
      out << bytes;
      // Flushing brings out write errors that would otherwise stay unseen until the stream is
      // destroyed.
      if (!out.flush()) {
        error = "cannot write " + path;
        return false;
      }
      lines_.push_back(dosDirectory + "\\" + name);
    }
    return true;
  }

  // Record-manager files from templates, each only when it is not there yet.
  bool templates(const std::map<std::string, std::string>& all, const std::set<std::string>& names,
                 const std::string& dosDirectory, std::string& error) {
    std::string dir;
    if (!directory(dosDirectory, dir, error)) return false;
    for (const std::string& name : names) {
      if (recordFileExists(dir, name)) continue;
      // at() throws for an unknown name, so the names must be keys of the template map; setUp
      // takes them from that same map.
      if (!createRecordFile(dir, name, all.at(name), error)) return false;
      lines_.push_back(dosDirectory + "\\" + name);
    }
    return true;
  }

  // The zoom definition files compiled from the zoom sources, each only when
  // it is not there yet.
  bool zoomFiles(const std::vector<std::string>& records, const std::string& dosDirectory, std::string& error) {
    std::string dir;
    if (!directory(dosDirectory, dir, error)) return false;
    // Both files are written from the same records. An empty text from WriteZoomFile means
    // success.
    for (const char* name : kZoomFileNames) {
      if (recordFileExists(dir, name)) continue;
      if (std::string why = tools::WriteZoomFile(dir + "/" + name, records); !why.empty()) {
        error = why;
        return false;
      }
      lines_.push_back(dosDirectory + "\\" + name);
    }
    return true;
  }

 private:
  std::vector<std::string>& lines_;
  rt::DosFileSystem dos_;
};

bool writeSettings(const std::string& path, const std::string& text, std::string& error) {
  // The new text goes beside the target and is renamed over it, so the old settings stay whole
  // until the new ones are complete. Being in the same directory keeps both names on one file
  // system, which rename needs.
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      error = "cannot write " + temporary;
      return false;
    }
  }
  // The settings hold the installation's secrets.
  if (::chmod(temporary.c_str(), 0600) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// A missing directory holds no files. One that cannot be listed counts as holding some, because
// is_empty returns false on an error.
bool holdsFiles(const std::string& hostDirectory) {
  std::error_code ec;
  return fs::is_directory(hostDirectory, ec) && !fs::is_empty(hostDirectory, ec);
}

}  // namespace

SetupResult setUp(const SetupOptions& options, const InstallSource& source, const std::string& programDirectory) {
  std::error_code ec;
  std::string home = fs::absolute(options.home, ec).lexically_normal().string();
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  const std::string settingsPath = home + "/" + rt::kSettingsFileName;
  // The settings file alone decides whether this is a new installation; other contents of the home
  // directory do not count.
  const bool fresh = !fs::exists(settingsPath, ec);

  // What exists.
  std::string text;
  std::string error;
  rt::InstallationSettings before;
  if (fresh) {
    if (!newSettingsText(source.settingsText, programDirectory, text, error)) return failed(error);
  } else {
    if (!rt::InstallationSettings::load(home, before, error))
      return failed(error + " (the existing settings must be mended first)");
    if (!readWhole(settingsPath, text)) return failed("cannot read " + settingsPath);
  }
  const rt::InstallationSettings* current = fresh ? nullptr : &before;

  // What to add.
  const std::string& code = options.company;
  const bool companyExists = current != nullptr && current->company(code) != nullptr;
  const bool stationGiven = !options.station.empty();
  const bool stationExists = current != nullptr && stationGiven && current->station(options.station) != nullptr;
  bool addCompany = true;
  bool addStation = true;
  // An existing company is accepted only together with a station that is not there yet; the run
  // then adds just that station. With no station given, or a known one, there is nothing to add.
  if (companyExists) {
    if (!stationGiven || stationExists)
      return refused("the company " + code + " already exists in " + home);
    addCompany = false;
  } else {
    if (stationExists) return refused("the station " + options.station + " already exists in " + home);
    // Without a station on the command line one is still added when the installation has none, as
    // on a first run. Otherwise a new company alone leaves the stations as they are.
    addStation = stationGiven || current == nullptr || current->stations().empty();
    if (isReservedDirectoryName(code))
      return refused("the company code " + code + " is the name of one of the installation's own directories");
    if (current != nullptr) {
      for (const rt::StationSettings& s : current->stations()) {
        // Companies and stations have their directories side by side under the data root, so a
        // shared name would mix their files.
        if (s.userDirectory == code || s.workDirectory == code)
          return refused("the company code " + code + " is the name of station " + s.name + "'s directory");
      }
    }
  }
  rt::StationSettings station;
  if (addStation) {
    station.name = stationGiven ? options.station : defaultStationName(current);
    station.company = code;
    // The new company's code is passed along because the current settings do not hold it yet; it
    // is empty when the company exists already.
    if (!chooseStationDirectories(current, addCompany ? code : std::string(), station))
      return refused("every station number of the installation is taken");
  }
  if (addCompany) appendCompany(text, code, options.name);
  if (addStation) appendStation(text, station);
  rt::InstallationSettings after;
  // The complete text is parsed before anything is created, and the paths below are taken from the
  // parsed result. The same text is what gets written at the end.
  if (!rt::InstallationSettings::parse(text, settingsPath, home, after, error))
    return failed("the settings would not be valid: " + error);

  // Which templates go where.
  const Placement where{code, station.userDirectory, station.workDirectory};
  std::map<std::string, std::set<std::string>> companyFiles;  // DOS directory -> names
  std::map<std::string, std::set<std::string>> userFiles;
  std::set<std::string> allTemplates;
  for (const auto& [name, tpl] : source.templates) {
    allTemplates.insert(name);
    // A template of the Work kind goes to neither map, so it is laid down in the template
    // directory but not for the company or the station.
    const FileHome kind = fileHomeOf(name);
    if (kind == FileHome::Company) companyFiles[directoryFor(name, after, where)].insert(name);
    if (kind == FileHome::User) userFiles[directoryFor(name, after, where)].insert(name);
  }
  const std::string companyDirectory = directoryFor("KRDUMMY", after, where);
  // Naming the key is enough to add it with an empty set. The company's main directory is thus
  // checked and made even when no template belongs there.
  companyFiles[companyDirectory];

  std::vector<std::string> lines;
  Builder build(after, lines);
  if (addCompany) {
    for (const auto& [dir, names] : companyFiles) {
      std::string hostDir;
      if (!build.host(dir, hostDir, error)) return failed(error);
      // The clean-up further down empties these directories, so a new company may only start in
      // ones that hold nothing.
      if (holdsFiles(hostDir)) return refused("the company directory " + dir + " (" + hostDir + ") already holds files");
    }
  }

  // The installation.
  if (!makeHostDirectories(home + "/stations", error)) return failed(error);
  // Builder makes directories below a drive but not the drive's host directory, so these come
  // before the first build.directory call.
  for (const auto& [letter, hostRoot] : after.drives()) {
    if (!makeHostDirectories(hostRoot, error)) return failed(error);
  }
  for (const auto& [device, hostFile] : after.printerDevices()) {
    // Just the directory of the device's file is made, not the file.
    if (!makeHostDirectories(fs::path(hostFile).parent_path().string(), error)) return failed(error);
  }
  std::string ignored;
  // The steps run in this order and stop at the first failure, which has then set error. Files
  // already present are kept, so on an existing installation this fills in what is missing.
  if (!build.directory(after.baseDirectory(), ignored, error) ||
      !build.plainFiles(source.baseFiles, after.baseDirectory(), error) ||
      !build.plainFiles(source.helpFiles, helpDirectory(after), error) ||
      !build.plainFiles(source.resourceFiles, resourceDirectory(after), error) ||
      (!source.zoomSources.empty() && !build.zoomFiles(source.zoomRecords, resourceDirectory(after), error)) ||
      !build.templates(source.templates, allTemplates, templateDirectory(after), error))
    return failed(error);

  // The company.
  if (addCompany) {
    // The company directories were empty or missing; a failure leaves them so.
    std::vector<std::string> made;
    std::vector<std::string> emptied;
    bool ok = true;
    for (const auto& [dir, names] : companyFiles) {
      std::string hostDir;
      ok = build.directory(dir, hostDir, error, &made);
      if (!ok) break;
      // Entered in the list before the first file is created, so that a half-made directory is
      // emptied too.
      emptied.push_back(hostDir);
      ok = build.templates(source.templates, names, dir, error);
      // The control and lock records go in right after their files are created, and only into
      // directories whose templates include those files.
      if (ok && names.count(kControlFile) != 0) ok = writeControlRecords(hostDir, options.name, error);
      if (ok && names.count(kLockFile) != 0) ok = writeLockTokens(hostDir, error);
      if (!ok) break;
    }
    if (!ok) {
      // A failed step may have left files open; they are closed before being deleted.
      recman::closeAll();
      for (const std::string& dir : emptied) {
        for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
      }
      // Backwards, so that the deepest directory goes first: remove takes a directory only when it
      // is empty. Directories that existed before the run are not in this list and stay.
      for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ec);
      return failed(error + "; the company " + code + " was not created");
    }
    lines.push_back("company " + code + " - " + options.name + " in " + companyDirectory);
  }

  // The station.
  if (addStation) {
    std::set<std::string> userDirectories;
    // The user directory is made on the start drive and on the data and work drives of "SX". The
    // set drops repeats: with all three on C, one directory is made.
    for (const char drive : {after.startDrive(), after.modulesDrives("SX").data, after.modulesDrives("SX").work})
      userDirectories.insert(std::string(1, drive) + ":" + after.dataRoot() + "\\" + station.userDirectory);
    for (const std::string& dir : userDirectories) {
      if (!build.directory(dir, ignored, error)) return failed(error);
    }
    for (const auto& [dir, names] : userFiles) {
      // Files already in the user directory are kept, as templates() skips names it finds.
      if (!build.templates(source.templates, names, dir, error)) return failed(error);
    }
    lines.push_back("station " + station.name + " on company " + station.company + ": user directory " +
                    station.userDirectory + ", work directory " + station.workDirectory);
  }

  // A failure before this point leaves the old settings in force, or none on a first run.
  if (!writeSettings(settingsPath, text, error)) return failed(error);
  lines.push_back(std::string(fresh ? "installation settings " : "settings updated: ") + settingsPath);
  SetupResult result;
  result.outcome = SetupResult::Outcome::Done;
  result.lines = std::move(lines);
  return result;
}

}  // namespace kr::setup
