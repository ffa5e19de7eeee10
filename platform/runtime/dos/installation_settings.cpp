// Reading kr.conf against its schema (settings_schema.md).
#include "platform/runtime/dos/installation_settings.h"

#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <sstream>

#include "platform/runtime/dos/dos_names.h"
#include "platform/runtime/dos/module_codes.h"

namespace kr::rt {
namespace {

// Turns a parsed INI file into a filled InstallationSettings and answers lookups on the result.
// load and loadFromEnvironment find the file, parse takes its text directly, and they come
// together in fromIni, which runs a SettingsReader over the sections. The reader takes the
// sections in a fixed order, since later ones are checked against what earlier ones stored, and it
// stops at the first error. Names are stored in upper case, so the lookups fold their argument and
// compare plainly. The caller's object changes only when the whole file has been accepted.
std::string upper(std::string_view s) {
  std::string out(s);
  // toupper is undefined for negative values, and a plain char may be signed, so each byte passes
  // through unsigned char first.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Station names, company codes and directory names: [A-Z0-9_], 1 to 8.
bool isCodeName(std::string_view s) {
  // Lower case letters fail the test below, so callers fold the name with upper() before asking.
  if (s.empty() || s.size() > 8) return false;
  for (char c : s)
    if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
      return false;
  return true;
}

// Accepts the bytes 32 to 126. An accented letter in UTF-8 is refused because its bytes lie above
// 126. An empty text passes, so callers test for that themselves.
bool isPrintable(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) return false;
  return true;
}

// Splits at any run of white space and knows nothing of quotes: "C   D" gives "C" and "D", and a
// blank text gives an empty list.
std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// A command line split at blanks, where a stretch between double quotes keeps
// its blanks ("-Pline %lb of %L" is one word); the quotes themselves go.
// False for a quote left open.
bool commandWords(std::string_view s, std::vector<std::string>& out) {
  out.clear();
  std::string word;
  // Kept apart from word.empty() so that a pair of quotes with nothing between them still counts
  // as a word, an empty one.
  bool inWord = false;
  bool quoted = false;
  for (const char c : s) {
    if (c == '"') {
      // A quote only switches the mode and does not end the word, so a"b c"d comes out as the
      // single word ab cd. There is no escape character; a backslash is kept like any other
      // letter.
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) out.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it to push it out, so it is added here.
  if (inWord) out.push_back(word);
  return !quoted;
}

}  // namespace

// Stands outside the unnamed namespace because InstallationSettings names kr::rt::SettingsReader
// as its friend. Inside that namespace it would be a different class, without access to the
// private members it fills.
class SettingsReader {
 public:
  // Keeps references to all three arguments, so they must outlive the reader.
  SettingsReader(const IniFile& ini, InstallationSettings& s, std::string& error)
      : ini_(ini), s_(s), error_(error) {}

  bool run() {
    // The order matters. Module drives and the base directory are checked against the letters from
    // [drives], and a station's company against the companies already read. The && chain stops at
    // the first failure, so error holds the message of that one fault.
    return readDrives() && readModuleDrives() && readInstallation() && readCompanies() && readStations() &&
           readArea() && readSecrets() && readViewer() && readShell() && readPrinters() && readOutsidePrograms();
  }

 private:
  // Returns false in every case, so a check can set the message and leave in one statement.
  bool fail(int line, const std::string& what) {
    error_ = ini_.at(line, what);
    return false;
  }
  // For faults that belong to no line, such as a section that is absent altogether.
  bool failFile(const std::string& what) {
    error_ = ini_.sourceName() + ": " + what;
    return false;
  }

  // Entry keys arrive in lower case, so the allowed names must be written in lower case too. The
  // message points at the line of the unknown key, not at the section header.
  bool checkKeys(const IniSection& sec, std::initializer_list<std::string_view> allowed) {
    for (const auto& e : sec.entries) {
      bool known = false;
      for (auto k : allowed) known = known || e.key == k;
      if (!known) return fail(e.line, "[" + sec.kind + "] has no setting \"" + e.key + "\"");
    }
    return true;
  }

  std::string hostPath(const std::string& value) const {
    // Needs home_ to be set already. With home "/home/kr", "bin" becomes "/home/kr/bin", while
    // "/srv/kr/drive_d/" stays absolute and loses its last slash in the loop below. The loop's
    // size test keeps a bare "/" whole.
    std::string p = !value.empty() && value[0] == '/' ? value : s_.home_ + "/" + value;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
  }

  // Both bounds are inclusive, and out is written only on success, so a default held there
  // survives a refused value.
  bool integer(const IniEntry& e, int low, int high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(e.value.c_str(), &end, 10);
    // *end catches trailing text such as "12x", and also "fast", where strtol stops at the first
    // letter. The empty test is needed because an empty text would otherwise read as 0. A number
    // too big for long comes back as the largest or smallest long, which lies outside the ranges
    // used here and is refused as well.
    if (e.value.empty() || *end != '\0' || v < low || v > high)
      return fail(e.line, "\"" + e.key + "\" must be a whole number from " + std::to_string(low) + " to " +
                              std::to_string(high));
    out = static_cast<int>(v);
    return true;
  }

  // Accepts the two words in any case, so "No" is fine, but not "1" or "true".
  bool yesNo(const IniEntry& e, bool& out) {
    const std::string v = upper(e.value);
    if (v != "YES" && v != "NO") return fail(e.line, "\"" + e.key + "\" must be yes or no");
    out = v == "YES";
    return true;
  }

  // Relies on drives_ being filled already. The size test comes first, so v[0] is never looked up
  // for an empty or longer text.
  bool driveLetter(const IniEntry& e, std::string_view text, char& out) {
    const std::string v = upper(text);
    if (v.size() != 1 || s_.drives_.count(v[0]) == 0)
      return fail(e.line, "\"" + e.key + "\" names drive \"" + std::string(text) + "\", which [drives] does not map");
    out = v[0];
    return true;
  }

  bool readDrives() {
    const IniSection* sec = ini_.find("drives");
    // A section header with no lines under it counts the same as no section.
    if (sec == nullptr || sec->entries.empty())
      return failFile("[drives] must map at least one drive letter to a host directory");
    for (const auto& e : sec->entries) {
      const std::string letter = upper(e.key);
      // The size is tested before letter[0] is compared, so a key like "DD" is refused here.
      if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z')
        return fail(e.line, "a drive is one letter A to Z, not \"" + e.key + "\"");
      if (e.value.empty()) return fail(e.line, "drive " + letter + " needs a host directory");
      // "c" and "C" cannot both get this far, since the INI reader refuses a key given twice
      // without regard to case. No mapping is silently overwritten.
      s_.drives_[letter[0]] = hostPath(e.value);
    }
    return true;
  }

  bool readModuleDrives() {
    const IniSection* sec = ini_.find("module_drives");
    if (sec == nullptr) return failFile("[module_drives] is missing; it needs at least SX and LOW");
    for (const auto& e : sec->entries) {
      const std::string code = upper(e.key);
      const std::vector<std::string> letters = words(e.value);
      // LOW is handled before the module codes because it takes one drive where they take two.
      if (code == "LOW") {
        if (letters.size() != 1) return fail(e.line, "LOW takes one drive letter");
        if (!driveLetter(e, letters[0], s_.lowDrive_)) return false;
        continue;
      }
      // Index 0 belongs to SX and is also what an unknown code yields, so SX has to be let through
      // by name.
      if (code.size() != 2 || (moduleIndexOf(code) == 0 && code != "SX"))
        return fail(e.line, "\"" + e.key + "\" is not a module code of the suite");
      if (letters.size() != 2) return fail(e.line, code + " takes two drive letters: data drive, then work drive");
      ModuleDrives d;
      // Both letters go into a local pair first, so moduleDrives_ never holds an entry with one
      // drive missing.
      if (!driveLetter(e, letters[0], d.data) || !driveLetter(e, letters[1], d.work)) return false;
      s_.moduleDrives_[code] = d;
    }
    // SX must be present because modulesDrives falls back on its drives for modules without their
    // own. LOW has no such fallback, and lowDrive_ is still 0 when no line gave it.
    if (s_.moduleDrives_.count("SX") == 0) return fail(sec->line, "[module_drives] needs the drives of SX");
    if (s_.lowDrive_ == 0) return fail(sec->line, "[module_drives] needs the LOW drive");
    return true;
  }

  bool readInstallation() {
    const IniSection* sec = ini_.find("installation");
    if (sec == nullptr) return failFile("[installation] is missing");
    if (!checkKeys(*sec, {"base_directory", "data_root", "program_directory", "pause_pass_microseconds"}))
      return false;
    const IniEntry* base = sec->find("base_directory");
    if (base == nullptr) return fail(sec->line, "[installation] needs base_directory (as C:\\SUITE)");
    const std::string b = upper(base->value);
    // The length is tested first, which makes b[0] to b[2] safe to read. Four characters are the
    // least that can hold a drive, ":", "\" and one letter of a name.
    if (b.size() < 4 || b[1] != ':' || b[2] != '\\' || s_.drives_.count(b[0]) == 0)
      return fail(base->line, "base_directory must be a mapped drive letter, \":\" and a directory, as C:\\SUITE");
    // Rebuilt piece by piece, so a closing backslash is dropped: "C:\SUITE\" splits into the
    // single part "SUITE" and gives "C:\SUITE". A doubled backslash inside the path yields an
    // empty part, which is refused.
    std::string canonical = b.substr(0, 2);
    std::istringstream parts(b.substr(3));
    std::string part;
    while (std::getline(parts, part, '\\')) {
      const std::string name = canonicalDosName(part);
      // A name must already equal its DOS form. LONGDIRNAME is refused rather than shortened, so
      // the setting and the directory used cannot differ.
      if (name.empty() || name != part)
        return fail(base->line, "base_directory must be made of DOS 8.3 names separated by \"\\\"");
      canonical += "\\" + name;
    }
    if (canonical.size() < 4) return fail(base->line, "base_directory must name a directory below the root");
    s_.baseDirectory_ = canonical;
    // Cuts off the drive and its colon: "C:\SUITE" leaves "\SUITE".
    s_.dataRoot_ = canonical.substr(2);
    if (const IniEntry* root = sec->find("data_root")) {
      // Company files are found both from the base directory and from the
      // data root; they must be the same directory.
      if (upper(root->value) != s_.dataRoot_)
        return fail(root->line, "data_root must be base_directory without its drive (" + s_.dataRoot_ + ")");
    }
    // A program directory is demanded here even if the environment will later replace it.
    const IniEntry* programs = sec->find("program_directory");
    if (programs == nullptr || programs->value.empty())
      return fail(sec->line, "[installation] needs program_directory, the host directory of the programs");
    s_.programDirectory_ = hostPath(programs->value);
    // Optional; without it the default from the class stays.
    if (const IniEntry* pause = sec->find("pause_pass_microseconds"))
      if (!integer(*pause, 0, 1000000, s_.pausePassMicroseconds_)) return false;
    return true;
  }

  bool readCompanies() {
    // Walks all sections instead of calling find, because there may be many of this kind, each
    // with its own label.
    for (const auto& sec : ini_.sections()) {
      if (sec.kind != "company") continue;
      const std::string code = upper(sec.label);
      if (!isCodeName(code)) return fail(sec.line, "a company code is 1 to 8 of A-Z, 0-9 and \"_\"");
      if (!checkKeys(sec, {"name"})) return false;
      const IniEntry* name = sec.find("name");
      // The null test comes first, since the tests after it read through the pointer.
      if (name == nullptr || name->value.empty() || name->value.size() > 50 || !isPrintable(name->value))
        return fail(sec.line, "company " + code + " needs a name of 1 to 50 printable characters");
      s_.companies_.push_back({code, name->value});
    }
    // Stations must each name a company, so a file without one could not describe a working
    // station.
    if (s_.companies_.empty()) return failFile("no [company CODE] section");
    return true;
  }

  bool readStations() {
    for (const auto& sec : ini_.sections()) {
      if (sec.kind != "station") continue;
      StationSettings st;
      st.name = upper(sec.label);
      if (!isCodeName(st.name)) return fail(sec.line, "a station name is 1 to 8 of A-Z, 0-9 and \"_\"");
      if (!checkKeys(sec, {"user_directory", "work_directory", "company"})) return false;
      const IniEntry* user = sec.find("user_directory");
      const IniEntry* work = sec.find("work_directory");
      const IniEntry* company = sec.find("company");
      if (user == nullptr || work == nullptr || company == nullptr)
        return fail(sec.line, "station " + st.name + " needs user_directory, work_directory and company");
      // Folded before checking, so "work001" and "WORK001" count as the same directory in the
      // comparisons below.
      st.userDirectory = upper(user->value);
      st.workDirectory = upper(work->value);
      st.company = upper(company->value);
      if (!isCodeName(st.userDirectory))
        return fail(user->line, "user_directory is 1 to 8 of A-Z, 0-9 and \"_\"");
      const std::string& w = st.workDirectory;
      // The length test guards the three index reads and also demands something before the number:
      // "A001" passes, "001" does not.
      if (!isCodeName(w) || w.size() < 4 || !std::isdigit(static_cast<unsigned char>(w[w.size() - 1])) ||
          !std::isdigit(static_cast<unsigned char>(w[w.size() - 2])) ||
          !std::isdigit(static_cast<unsigned char>(w[w.size() - 3])))
        return fail(work->line, "work_directory is up to 8 of A-Z, 0-9 and \"_\" ending in the three-digit station number");
      if (w == st.userDirectory) return fail(work->line, "work_directory must differ from user_directory");
      if (s_.company(st.company) == nullptr)
        return fail(company->line, "company " + st.company + " has no [company " + st.company + "] section");
      // Compares with the stations accepted so far, so of two that clash the later one in the file
      // is reported.
      for (const auto& other : s_.stations_)
        if (other.workDirectory == w)
          return fail(work->line, "station " + other.name + " has the same work_directory");
      // w refers into st and must not be used after this move.
      s_.stations_.push_back(std::move(st));
    }
    return true;
  }

  bool readArea() {
    const IniSection* sec = ini_.find("area");
    // The section is optional, and so is each key in it; whatever is not given keeps the default
    // set in AreaDefaults.
    if (sec == nullptr) return true;
    AreaDefaults& a = s_.area_;
    struct Key {
      std::string_view name;
      int* value;
      int high;
    };
    // Ties each key to its field and upper limit; the lower limit is 0 for all. A new setting
    // needs a row here as well as a field, or its key is refused as unknown.
    const Key keys[] = {
        {"normal_foreground", &a.normalForeground, 255},
        {"normal_background", &a.normalBackground, 255},
        {"spare_colour", &a.spareColour, 255},
        {"highlight_foreground", &a.highlightForeground, 255},
        {"marker_foreground", &a.markerForeground, 255},
        {"attention_foreground", &a.attentionForeground, 255},
        {"current_line_foreground", &a.currentLineForeground, 255},
        {"cursor_start_line", &a.cursorStartLine, 255},
        {"cursor_stop_line", &a.cursorStopLine, 255},
        {"message_delay", &a.messageDelay, 65535},
        {"print_company_address", &a.printCompanyAddress, 255},
        {"security_active", &a.securityActive, 255},
        {"area_byte_90", &a.areaByte90, 255},
        {"lock_retry_limit", &a.lockRetryLimit, 255},
        {"lock_wait_count", &a.lockWaitCount, 65535},
        {"screen_page_length", &a.screenPageLength, 255},
        {"disk_page_length", &a.diskPageLength, 255},
    };
    for (const auto& e : sec->entries) {
      const Key* key = nullptr;
      for (const auto& k : keys)
        if (k.name == e.key) key = &k;
      if (key == nullptr) return fail(e.line, "[area] has no setting \"" + e.key + "\"");
      // integer writes straight through the pointer into s_.area_.
      if (!integer(e, 0, key->high, *key->value)) return false;
    }
    return true;
  }

  bool readSecrets() {
    const IniSection* sec = ini_.find("secrets");
    if (sec == nullptr) return true;
    if (!checkKeys(*sec, {"dictionary_owner"})) return false;
    if (const IniEntry* owner = sec->find("dictionary_owner")) {
      // The message states the rule but not the value, which must not reach a log or screen.
      if (owner->value.empty() || owner->value.size() > 8 || !isPrintable(owner->value))
        return fail(owner->line, "dictionary_owner must be 1 to 8 printable characters");
      // Stored in the case it was written in, unlike the names elsewhere. An absent setting leaves
      // the optional empty, and requireDictionaryOwner reports that when the owner is needed.
      s_.dictionaryOwner_ = owner->value;
    }
    return true;
  }

  bool readViewer() {
    const IniSection* sec = ini_.find("viewer");
    if (sec == nullptr) return true;
    if (!checkKeys(*sec, {"command"})) return false;
    if (const IniEntry* cmd = sec->find("command")) {
      // Fills viewerCommand_ directly. If the quote is left open, words may already be there, but
      // fromIni then drops the whole object.
      if (!commandWords(cmd->value, s_.viewerCommand_))
        return fail(cmd->line, "the viewer command has a double quote that is not closed");
      if (s_.viewerCommand_.empty()) return fail(cmd->line, "the viewer command is empty");
    }
    return true;
  }

  bool readShell() {
    const IniSection* sec = ini_.find("shell");
    if (sec == nullptr) return true;
    if (!checkKeys(*sec, {"allowed", "program"})) return false;
    if (const IniEntry* allowed = sec->find("allowed"))
      if (!yesNo(*allowed, s_.shellAllowed_)) return false;
    if (const IniEntry* program = sec->find("program")) {
      // Not passed through hostPath: a relative path is refused here rather than taken from home.
      if (program->value.empty() || program->value[0] != '/')
        return fail(program->line, "the shell program must be an absolute host path");
      s_.shellProgram_ = program->value;
    }
    return true;
  }

  bool readPrinters() {
    const IniSection* sec = ini_.find("printers");
    if (sec == nullptr) return true;
    for (const auto& e : sec->entries) {
      std::string device = upper(e.key);
      // NUL and CON are ruled out by name because isDeviceName alone does not limit the choice to
      // printers.
      if (!isDeviceName(device) || device == "NUL" || device == "CON")
        return fail(e.line, "\"" + e.key + "\" is not a printer device (LPT1-LPT9, PRN, COM1-COM9, AUX)");
      if (e.value.empty()) return fail(e.line, "printer device " + device + " needs a host file");
      s_.printers_[device] = hostPath(e.value);
    }
    return true;
  }

  bool readOutsidePrograms() {
    const IniSection* sec = ini_.find("outside_programs");
    if (sec == nullptr) return true;
    if (!checkKeys(*sec, {"installed"})) return false;
    if (const IniEntry* installed = sec->find("installed")) {
      for (const auto& w : words(installed->value)) {
        const std::string name = upper(w);
        if (!isCodeName(name)) return fail(installed->line, "\"" + w + "\" is not a DOS program name");
        // A set, so a name listed twice is kept once.
        s_.outsidePrograms_.insert(name);
      }
    }
    return true;
  }

  const IniFile& ini_;
  InstallationSettings& s_;
  std::string& error_;
};

bool InstallationSettings::fromIni(IniFile ini, const std::string& home, InstallationSettings& out,
                                   std::string& error) {
  InstallationSettings s;
  s.home_ = home;
  while (s.home_.size() > 1 && s.home_.back() == '/') s.home_.pop_back();
  // The INI file moves into its final place before the reader is built, because the reader keeps a
  // reference to it.
  s.raw_ = std::move(ini);
  SettingsReader reader(s.raw_, s, error);
  // Work is done on the local s, so after a failure out still holds what it held before.
  if (!reader.run()) return false;
  out = std::move(s);
  return true;
}

bool InstallationSettings::parse(std::string_view text, const std::string& sourceName, const std::string& home,
                                 InstallationSettings& out, std::string& error) {
  IniFile ini;
  // The && keeps fromIni from running on a file that did not parse, and leaves the parser's
  // message in error.
  return IniFile::parse(text, sourceName, ini, error) && fromIni(std::move(ini), home, out, error);
}

bool InstallationSettings::load(const std::string& home, InstallationSettings& out, std::string& error) {
  // Relative host paths in the file are joined to home, so a relative home would make them depend
  // on the current directory.
  if (home.empty() || home[0] != '/') {
    error = "the installation directory must be an absolute path, not \"" + home + "\"";
    return false;
  }
  IniFile ini;
  return IniFile::load(home + "/" + kSettingsFileName, ini, error) && fromIni(std::move(ini), home, out, error);
}

bool InstallationSettings::loadFromEnvironment(InstallationSettings& out, std::string& error) {
  const char* home = std::getenv(kHomeVariable);
  // A variable set to nothing is treated like one that is not set.
  if (home == nullptr || *home == '\0') {
    error = std::string(kHomeVariable) + " is not set: no installation to run in";
    return false;
  }
  return load(home, out, error);
}

char InstallationSettings::driveFor(std::string_view key) const {
  const std::string k = upper(key);
  // Must come before the general rule, which would read "LOW" as the work drive of a module "LO".
  if (k == "LOW") return lowDrive_;
  const ModuleDrives d = modulesDrives(k.substr(0, 2));
  // With "KR = C D", "KR" gives C and "KRW" gives D.
  return k.size() == 3 && k[2] == 'W' ? d.work : d.data;
}

ModuleDrives InstallationSettings::modulesDrives(std::string_view moduleCode) const {
  const auto it = moduleDrives_.find(upper(moduleCode));
  if (it != moduleDrives_.end()) return it->second;
  const auto sx = moduleDrives_.find("SX");
  // The empty pair, two zero characters, appears only for an object that no file has filled, since
  // reading insists on SX.
  return sx == moduleDrives_.end() ? ModuleDrives{} : sx->second;
}

std::string InstallationSettings::driveTable() const {
  std::string table;
  for (int m = 0; m < kDriveTableModules; ++m) {
    // A table position without a module code still needs its two letters, or all later modules
    // would shift; it gets those of SX.
    const ModuleDrives d = modulesDrives(moduleCodeAt(m).empty() ? "SX" : moduleCodeAt(m));
    table += d.data;
    table += d.work;
  }
  return table;
}

// The pointer leads into this object's own list, so it holds only as long as the object is neither
// changed nor destroyed. Null means no such company.
const CompanySettings* InstallationSettings::company(std::string_view code) const {
  for (const auto& c : companies_)
    if (c.code == upper(code)) return &c;
  return nullptr;
}

const StationSettings* InstallationSettings::station(std::string_view name) const {
  for (const auto& s : stations_)
    if (s.name == upper(name)) return &s;
  return nullptr;
}

std::string InstallationSettings::programDirectory() const {
  // Read at each call, so a change of the variable shows at once. Its value is used as it stands,
  // without being joined to home.
  const char* over = std::getenv(kProgramDirectoryVariable);
  return over != nullptr && *over != '\0' ? std::string(over) : programDirectory_;
}

// On failure owner is left untouched, and the message names the setting and the file it was
// expected in.
bool InstallationSettings::requireDictionaryOwner(std::string& owner, std::string& error) const {
  if (!dictionaryOwner_) {
    error = "the installation setting [secrets] dictionary_owner is missing from " + raw_.sourceName();
    return false;
  }
  owner = *dictionaryOwner_;
  return true;
}

bool InstallationSettings::outsideProgramInstalled(std::string_view name) const {
  return outsidePrograms_.count(upper(name)) != 0;
}

// Builds the path only; it checks neither that the station is configured nor that the file exists.
std::string InstallationSettings::stationAreaPath(std::string_view station) const {
  return home_ + "/stations/" + upper(station) + ".area";
}

}  // namespace kr::rt
