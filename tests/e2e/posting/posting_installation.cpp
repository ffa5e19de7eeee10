// The posting sessions' installation: the distribution types, fixtures and
// templates of the posting folder on the shared kr installation.
#include "tests/e2e/posting/posting_installation.h"

#include "platform/recman/record_manager.h"
#include "platform/runtime/values/mbf.h"
#include "platform/tools/kr-db/dump_format.h"

#include <fstream>
#include <sstream>

namespace kr::postingtest {
namespace {

std::string FixturePath(const std::string& file) {
    return std::string(KR_SOURCE_DIR) + "/install/fixtures/posting/" + file + ".txt";
}

}  // namespace

// Turns each line of a fixture into one record. Blank lines and lines that unescapeRecord rejects
// are left out without a message, so a test that relies on the number of records has to check it.
std::vector<std::string> FixtureRecords(const std::string& file) {
    std::istringstream in(ReadFile(FixturePath(file)));
    std::vector<std::string> records;
    std::string error;
    for (std::string line; std::getline(in, line);) {
        std::string record;
        if (!line.empty() && tools::unescapeRecord(line, record, error)) records.push_back(record);
    }
    return records;
}

// The 60 bytes are document 0-5, date 6-11, type 12-13, description 14-43, account 44-51 and
// amount 52-59. Only document and description are padded; the others must come in full width.
std::string Transaction(const std::string& doc, const std::string& mmddyy, const std::string& type,
                        const std::string& description, const std::string& account, double amount) {
    return Padded(doc, 6) + mmddyy + type + Padded(description, 30) + account + rt::encodeMbfDouble(amount);
}

// Same fields in KRDIST order: the date moves behind the account and five blanks bring the record
// to 65 bytes.
std::string DistributionOf(const std::string& t) {
    return t.substr(0, 6) + t.substr(12, 2) + t.substr(14, 30) + t.substr(44, 8) + t.substr(6, 6) + t.substr(52, 8) +
           std::string(5, ' ');
}

// The "4" follows the document number, where items from the interface files carry their own system
// digit. The item is 75 bytes long.
std::string BankBookItemOf(const std::string& t) {
    return t.substr(0, 6) + "4" + t.substr(6, 6) + t.substr(44, 8) + t.substr(14, 30) + t.substr(52, 8) +
           std::string(8, '\0') + "N" + std::string(7, ' ');
}

PostingInstallation::PostingInstallation(const std::string& name, const std::string& settings, int lockRetries)
    : KrInstallation("posting", name) {
    // Appended to the existing kr.conf. `settings` comes last, so keys without a section header of
    // their own would fall under [area].
    std::ofstream(home() + "/kr.conf", std::ios::app)
        << "\n[area]\nlock_retry_limit = " << lockRetries << "\nlock_wait_count = 1\n" << settings;
    Load("KRTYPE", {Padded("01BANK DEPOSIT", 32) + "10000001", Padded("02SERVICE CHARGE", 32) + "20000002"});
}

void PostingInstallation::LoadFixture(const std::string& file) { LoadFrom(file, FixturePath(file)); }

void PostingInstallation::Recreate(const std::string& file, const std::string& templateText) {
    if (recman::deleteFile(company() + "/" + file) != 0) Fail("cannot delete " + file);
    // Handles to the deleted file are dropped before Create makes the new one.
    recman::closeAll();
    const std::string tpl = home() + "/" + file + ".tpl";
    // The temporary stream closes at the end of the statement, so the template is complete when
    // Create is called.
    std::ofstream(tpl) << templateText;
    Create(file, tpl);
}

void PostingInstallation::Recreate(const std::string& file) {
    Recreate(file, ReadFile(std::string(KR_SOURCE_DIR) + "/install/templates/" + file + ".tpl"));
}

int PostingInstallation::Start(const std::string& station, const std::string& keys) {
    // Stations started on this installation get the same signal directory, which lets their
    // scripts wait for each other.
    return KrInstallation::Start(station, keys, {"KR_SIGNAL_DIR=" + home()});
}

int PostingInstallation::Session(const std::string& keys, std::string& log) {
    return Finish(Start("S1", keys), "S1", log);
}

}  // namespace kr::postingtest
