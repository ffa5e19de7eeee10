// Alt+Z on the entry page through the zoom window: the distribution types on
// the type field, the G/L chart on the account; Esc leaves the field as it
// was, a chosen value fills the field (both account parts) and acts as Enter.
// The zoom definition file KRZOOM.ZDF in the resource directory is made here
// with the zoom names and look-ups the installation data describes.
#include "tests/e2e/entry/entry_session_fixture.h"

#include "lib/zoom_definition.h"

namespace {

using namespace kr::entrytest;
using kr::lib::ZoomFieldEntry;

ZoomFieldEntry text(int position, int length, std::string picture, bool keep = false,
                    int separator = kr::lib::zoomseparator::Single) {
    return ZoomFieldEntry{kr::lib::zoomtype::Text, position, length, keep, separator, std::move(picture)};
}

class EntryZoomSession : public EntrySession {
protected:
    void SetUp() override {
        EntrySession::SetUp();
        resource = (home / "drive_c" / "SUITE" / "RESOURCE").string();
        ASSERT_EQ(kr::recman::createFromTemplate(resource, "KRZOOM.ZDF", "record 1008\nkey 0 1/21/text unique fixed\n"),
                  0);
        kr::lib::ZoomDefinition types;
        types.name = "TYPES";
        types.title = "Distribution Types";
        types.geometry = {5, 13, 54, 12};
        types.dataFile = "KRTYPE";
        types.upperCaseSearch = true;
        types.heading = "Ty \xB3 Description                    \xB3 Account";
        types.display = {text(1, 2, "##"), text(3, 30, std::string(30, '#')),
                         text(33, 8, "#### - ####", true, kr::lib::zoomseparator::None)};
        types.returned = {text(1, 2, "##", true, kr::lib::zoomseparator::None)};
        kr::lib::ZoomDefinition accounts;
        accounts.name = "CASHACCT";
        accounts.title = "Cash Accounts";
        accounts.geometry = {5, 16, 48, 12};
        accounts.dataFile = "KRACCNT";
        accounts.heading = "Account     \xB3 Description";
        accounts.display = {text(1, 8, "#### - ####", true), text(9, 30, std::string(30, '#'), false,
                                                                  kr::lib::zoomseparator::None)};
        accounts.returned = {text(1, 8, "########", true, kr::lib::zoomseparator::None)};
        put(types);
        put(accounts);
        put(kr::lib::ZoomReference{"KRTRNENT000000005", "TYPES", {7, 13, 54, 12}, ""});
        put(kr::lib::ZoomReference{"KRTRNENT000000007", "CASHACCT", {7, 16, 48, 12}, "Accounts"});
    }
    void put(const kr::lib::ZoomDefinition& d) {
        std::string record;
        ASSERT_EQ(kr::lib::WriteZoomDefinition(d, record), "");
        putRecord(record);
    }
    void put(const kr::lib::ZoomReference& r) {
        std::string record;
        ASSERT_EQ(kr::lib::WriteZoomReference(r, record), "");
        putRecord(record);
    }
    void putRecord(const std::string& record) {
        std::string path = resource + "/KRZOOM.ZDF" + std::string(1, '\0');
        std::string data;
        ASSERT_EQ(kr::recman::call(kr::recman::kOpOpen, path, 0, data, 90), 0);
        std::string key(30, ' ');
        data = record;
        ASSERT_EQ(kr::recman::call(kr::recman::kOpInsert, key, 0, data, 90), 0);
        kr::recman::call(kr::recman::kOpClose, key, 0, data, 90);
    }
    std::string resource;
};

TEST_F(EntryZoomSession, TypesAndTheLedgerChartArePickedFromTheZoomWindow) {
    openChart();
    std::string keys = "<Enter>\n";
    keys += "<Enter> <Enter> <Alt+Z> <Esc>\n";               // the type window, left with Esc
    keys += "<Alt+Z> <Down> <Down> <Enter>\n";               // type 03 chosen
    keys += "<Enter> <Alt+Z> <Enter>\n";                     // the chart from 3000-0003 on: 4000-0004
    keys += "\"12\" <Enter> <Enter> <F1> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;

    const std::string typeWindow = lastScreenWith(log, "Distribution Types");
    for (const char* row : {"01 \u2502 BANK DEPOSIT                   \u2502 1000 - 0001",
                            "02 \u2502 SERVICE CHARGE                 \u2502 2000 - 0002",
                            "03 \u2502 CHECK                          \u2502 3000 - 0003", "Enter=Select"})
        EXPECT_NE(typeWindow.find(row), std::string::npos) << row << "\n" << typeWindow;
    // Esc put the page back as it was, the type still blank.
    const std::vector<std::string> all = screens(log);
    std::size_t first = 0;
    while (first < all.size() && all[first].find("Distribution Types") == std::string::npos) ++first;
    ASSERT_LT(first + 1, all.size()) << log;
    EXPECT_EQ(all[first + 1].find("Distribution Types"), std::string::npos) << all[first + 1];
    EXPECT_EQ(rowOf(all[first + 1], 5).rfind("000100\u250203/15/24\u2502  \u2502     ", 0), 0u) << all[first + 1];

    const std::string chartWindow = lastScreenWith(log, "Accounts");
    // The list stands on the account the line held (3000-0003): on the
    // first account not below it.
    EXPECT_NE(chartWindow.find(" 1000 - 0001 \u2502 CASH IN BANK"), std::string::npos) << chartWindow;
    EXPECT_NE(chartWindow.find("\u25BA4000 - 0004 \u2502 OFFICE RENT"), std::string::npos) << chartWindow;
    EXPECT_NE(log.find("G/L ACCT: OFFICE RENT"), std::string::npos) << log;
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000100", "031524", "03", "CHECK", "40000004", 12)}))
        << log;
}

}  // namespace
