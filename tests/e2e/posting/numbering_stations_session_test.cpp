// Automatic document numbers with several stations: eight stations enter
// three batches each, of different sizes, and press F1 at the same moments, then one station posts
// everything. Every line is recorded and posted once, "R1" ends past every
// number recorded, and a station started afterwards hands out a number no
// line carries.
#include "platform/runtime/values/mbf.h"
#include "platform/tools/kr-db/dump_format.h"
#include "tests/e2e/posting/posting_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kr::postingtest;

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

constexpr int Stations = 8, Batches = 3;

// Batches of 4 to 12 lines: the stations' numbers drift apart, so the last
// station to store its number is seldom the one with the highest.
int Lines(int station, int batch) { return 4 + (station * 3 + batch * 5) % 9; }

// The records of a kr-db dump.
std::vector<std::string> Records(const std::string& dump) {
    std::vector<std::string> out;
    std::istringstream in(dump);
    for (std::string line, record, error; std::getline(in, line);)
        if (kr::tools::unescapeRecord(line, record, error)) out.push_back(record);
    return out;
}

double NextDocumentNo(const std::string& krone) {
    for (const std::string& r : Records(krone))
        if (r.compare(0, 2, "R1") == 0) return kr::rt::decodeMbfSingle(r.substr(8, 4));
    return -1;
}

std::string DebitLine(int amount) {
    return "<Enter> <Enter> \"01\" <Enter> <Enter> <Enter> \"" + std::to_string(amount) + "\" <Enter> <Enter>\n";
}

int Amount(int station, int batch, int line) { return station * 1000 + batch * 100 + line + 1; }

TEST(NumberingStationsSession, EightStationsEnterAtOnceThenPostEveryLineOnceAndNoNumberIsHandedOutAgain) {
    PostingInstallation inst(testName(), "", 255);
    for (int s = 2; s <= Stations; ++s) inst.AddStation("S" + std::to_string(s));
    ASSERT_EQ(inst.error(), "");

    // Each batch: the lines, then F1 once every station has typed its batch.
    // The last batch is stored station after station, the one that has
    // handed out the most numbers first.
    std::vector<int> order;
    for (int s = 1; s <= Stations; ++s) order.push_back(s);
    const auto total = [](int s) {
        int n = 0;
        for (int b = 0; b < Batches; ++b) n += Lines(s, b);
        return n;
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return total(a) > total(b); });
    std::vector<int> sessions;
    for (int s = 1; s <= Stations; ++s) {
        std::string keys = "<Down> <Enter>\n";
        for (int b = 0; b < Batches; ++b) {
            for (int l = 0; l < Lines(s, b); ++l) keys += DebitLine(Amount(s, b, l));
            keys += "<Signal TYPED_" + std::to_string(s) + "_" + std::to_string(b) + ">";
            for (int o = 1; o <= Stations; ++o) keys += " <WaitFor TYPED_" + std::to_string(o) + "_" + std::to_string(b) + ">";
            const auto at = std::find(order.begin(), order.end(), s);
            if (b == Batches - 1 && at != order.begin()) keys += " <WaitFor STORED_" + std::to_string(*(at - 1)) + ">";
            keys += " <F1>\n";
        }
        keys += "<Signal STORED_" + std::to_string(s) + "> <Esc> <Esc>";
        sessions.push_back(inst.Start("S" + std::to_string(s), keys));
    }
    for (int s = 1; s <= Stations; ++s) {
        std::string log;
        EXPECT_EQ(inst.Finish(sessions[static_cast<std::size_t>(s - 1)], "S" + std::to_string(s), log), 0) << log;
        EXPECT_EQ(log.find("LOCK ACTIVE"), std::string::npos) << log;
    }
    std::multiset<int> expected;
    for (int s = 1; s <= Stations; ++s)
        for (int b = 0; b < Batches; ++b)
            for (int l = 0; l < Lines(s, b); ++l) expected.insert(Amount(s, b, l));
    ASSERT_EQ(Records(inst.Dump("KRTRAN")).size(), expected.size());

    std::string log;
    ASSERT_EQ(inst.Session("<Down> <Down> <Down> <Enter> <Down> <Down> <Enter> \"POSTLOG\" <Enter> <Esc>", log), 0) << log;
    EXPECT_EQ(inst.Dump("KRTRAN"), "") << log;

    // Every line posted once: the bank-book items carry each amount once.
    std::multiset<int> amounts;
    int highest = 0;
    for (const std::string& item : Records(inst.Dump("KRRECON"))) {
        amounts.insert(static_cast<int>(kr::rt::decodeMbfDouble(item.substr(51, 8))));
        highest = std::max(highest, std::stoi(item.substr(0, 6)));
    }
    EXPECT_EQ(amounts, expected);
    const double next = NextDocumentNo(inst.Dump("KRONE"));
    EXPECT_GT(next, highest) << "highest number recorded " << highest;

    // A station started afterwards: its automatic number is "R1"'s.
    ASSERT_EQ(inst.Session("<Down> <Enter>\n" + DebitLine(5) + "<F1> <Esc> <Esc>", log), 0) << log;
    const std::vector<std::string> later = Records(inst.Dump("KRTRAN"));
    ASSERT_EQ(later.size(), 1u) << log;
    EXPECT_EQ(std::stoi(later[0].substr(0, 6)), static_cast<int>(next));
}

}  // namespace
