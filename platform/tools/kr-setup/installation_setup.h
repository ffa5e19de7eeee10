// Creating an installation, a company and a station from the install folder.
//
// A new installation directory gets kr.conf (from install/kr.conf, with the
// program directory of kr-setup itself), the drive directories, the base
// directory with the installation's files, the template directory with every
// template, the help and resource directories (the resource directory with
// the zoom definition files compiled from the zoom sources), and the company and station
// asked for (DEMO and S1 when not named). An existing installation gets a new
// company (with a new station when one is named or it has none yet), or a new
// station for an existing company.
//
// A company's files: every template whose file lies in the company directory
// by the directory rule is created there; KRONE gets its control records and
// LOCKFILE its lock tokens. A station's user directory gets the templates
// whose files lie there, and the station the names of its user and work
// directories.
//
// With --demo the new company's files get the demo's records instead
// (demo_company.h), its control records with the company's firm name; the
// demo goes only into a company made by this run.
//
// An existing company's data is never touched: asking for a company that
// exists (without a new station), or one whose directory already holds files,
// is refused and nothing changes. Everything is checked before anything is
// written; kr.conf is written last, and a company whose files could not all
// be made is removed again.
#pragma once

#include <string>
#include <vector>

#include "platform/tools/kr-setup/install_source.h"
#include "platform/tools/kr-setup/setup_options.h"

namespace kr::setup {

struct SetupResult {
  enum class Outcome { Done, Refused, Failed };
  Outcome outcome = Outcome::Failed;
  std::string message;             // why it was refused or failed
  std::vector<std::string> lines;  // what was made, for the user
};

// `programDirectory` goes into a new installation's settings.
SetupResult setUp(const SetupOptions& options, const InstallSource& source, const std::string& programDirectory);

}  // namespace kr::setup
