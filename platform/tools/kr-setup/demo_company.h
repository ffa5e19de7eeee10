// The demo company's bank book, laid into a new company by kr-setup --demo:
// the records of install/fixtures/demo, one file NAME.txt per company file
// NAME, a record a line in kr-db's one-line form. They hold two cash
// accounts, five distribution types, a posted batch (its distributions and
// bank-book items), a batch waiting for posting, A/R, A/P and P/R items
// already posted and others waiting in the interface files, and a
// reconciliation of the operating account entered but not yet posted.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kr::setup {

inline constexpr const char* kDemoFolder = "fixtures/demo";

// DOS file name -> its records.
using DemoRecords = std::map<std::string, std::vector<std::string>>;

// Reads <installDirectory>/fixtures/demo. False with a message for a missing
// folder, a file name that is not a DOS name, or a line not in kr-db's form
// (the file and line are named).
bool readDemoRecords(const std::string& installDirectory, DemoRecords& records, std::string& error);

// The demo's control records (KRONE) with the company's firm name in "R0"
// (positions 3-52) in place of the demo's own.
std::vector<std::string> demoControlRecords(std::vector<std::string> control, std::string_view firmName);

}  // namespace kr::setup
