// The cash balance builder against files the test holds in memory: what is
// taken from each source into KRCASHI.TMP (and what is left beyond its end
// marker), the sorted KRCASHO.TMP and the count handed to KRCSHBAL, the first
// read of each file for a "?" lower bound, interface files by their switches
// and closed before the data directory is set back, and a failed sort.
#include "reports/cashbal/cash_balance_builder.h"

#include "frame/file_status.h"
#include "frame/program_test_fixture.h"
#include "frame/range_filter.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/mbf.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace kr::reports {
namespace {

namespace fs = std::filesystem;
using frame::testing::Chained;

// Fills with blanks up to the width, and also cuts a longer text down to it.
std::string Pad(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// A cash account record of 55 characters: number (8), description (30), date (6), an amount of 0
// (8) and three blanks.
std::string Account(const std::string& number) { return number + Pad("CASH " + number, 30) + "010190" + rt::encodeMbfDouble(0) + "   "; }

// A bank-book item of 75 characters, with the date at offset 7, the account at 13 and the
// reconciled flag at 67, where the builder looks for it. The bank amount is eight zero bytes.
std::string BankBook(const std::string& doc, char system, const std::string& mmddyy, const std::string& account,
                     double amount, char reconciled = 'N') {
    return Pad(doc, 6) + std::string(1, system) + mmddyy + account + Pad("ITEM " + doc, 30) + rt::encodeMbfDouble(amount) +
           std::string(8, '\0') + std::string(1, reconciled) + std::string(7, ' ');
}

// An interface item of 60 characters. The document number is not padded, so its length moves the
// fields behind it: with five characters the date starts at 5 and the account at 11, with six at 6
// and 12. The key functions in SetUp depend on this.
std::string Interface(const std::string& doc, const std::string& mmddyy, const std::string& account, double amount) {
    return Pad(doc + mmddyy + account + Pad("ITEM " + doc, 30) + rt::encodeMbfDouble(amount), 60);
}

// One keyed file: its records and the key a key number gives a record.
struct FakeFile {
    int recordLength = 0;
    std::vector<std::string> records;
    // Gives the key of a record as plain text, so that comparing strings gives the file's key
    // order.
    std::function<std::string(const std::string& record, int keyNumber)> keyOf;
    // Made anew by a Get First or Get Greater Or Equal and then walked by Get Next, with `at` as
    // the current position.
    std::vector<std::string> order;  // records in the order of the key in use
    std::size_t at = 0;
};

class CashBalanceBuilderTest : public frame::testing::ProgramTest {
protected:
    std::unique_ptr<frame::Program> p;
    // By file slot: 1 holds the bank-book items, 2 the cash accounts, and 11, 12 and 14 the
    // interface files.
    std::map<int, FakeFile> files;
    std::vector<std::string> events;  // "open 11", "close 11", "dir <key>"
    std::string work;

    void SetUp() override {
        ProgramTest::SetUp();
        rt::dos().files.closeAll();
        // Drive C becomes the test's own directory, so C:\VELT\WORK001 and the host path in `work`
        // are the same place, and the work files can be read back directly.
        rt::dos().fs.setDrive('C', dir.string());
        ASSERT_EQ(rt::dos().fs.setCurrentDrive('C'), 0);
        work = (dir / "VELT" / "WORK001").string();
        fs::create_directories(work);

        files[2] = {55, {Account("10000001"), Account("10000002"), Account("20000001")},
                    [](const std::string& r, int) { return r.substr(0, 8); }, {}, 0};
        // The key is the account followed by the date as stored, MMDDYY. Within an account 010190
        // therefore comes before 123189, and the scan does not meet the items in order of time.
        files[1] = {75,
                    {BankBook("000101", '3', "123189", "10000001", 250),        // on the day before AS OF
                     BankBook("000102", '1', "010190", "10000001", -100),       // on AS OF
                     BankBook("000103", '2', "010290", "10000001", -75),        // the day after: left out
                     BankBook("000104", '4', "010190", "10000001", -5, 'Y'),    // reconciled: left out
                     BankBook("000105", '4', "120189", "10000002", 9, ' '),     // blank flag: taken
                     BankBook("000106", '7', "120189", "10000002", 1),          // odd system id kept
                     BankBook("000107", '4', "120189", "20000001", 3)},         // beyond the range
                    [](const std::string& r, int) { return r.substr(13, 8) + r.substr(7, 6); }, {}, 0};
        // Five-character document numbers here, so account and date are cut one place earlier than
        // in slots 12 and 14.
        files[11] = {60,
                     {Interface("12345", "122989", "10000002", 300), Interface("12346", "010290", "10000002", 1)},
                     [](const std::string& r, int) { return r.substr(11, 8) + r.substr(5, 6); }, {}, 0};
        files[12] = {60, {Interface("000777", "122889", "10000001", -40)},
                     [](const std::string& r, int) { return r.substr(12, 8) + r.substr(6, 6); }, {}, 0};
        files[14] = {60, {Interface("000888", "122889", "10000001", -60)},
                     [](const std::string& r, int) { return r.substr(12, 8) + r.substr(6, 6); }, {}, 0};
    }
    void TearDown() override {
        // The program goes first, while the runtime files and the fixture's directory are still
        // there for it.
        p.reset();
        rt::dos().files.closeAll();
        ProgramTest::TearDown();
    }

    // Answers the builder's record-manager calls from `files`. The call is logged with its key
    // before anything else, since a successful read overwrites the key. Opens, closes and
    // directory changes also go into `events`, which lets a test check their order.
    int Answer(int op, std::string& key, int keyNumber, std::string& data, int slot) {
        calls.push_back({op, key, keyNumber, slot});
        if (op == frame::OpSetDirectory) {
            // The directory arrives ended by a zero byte, which is cut off for the log.
            events.push_back("dir " + key.substr(0, key.find('\0')));
            return 0;
        }
        auto it = files.find(slot);
        // A slot without a fake file may be closed, but any other operation on it fails with 12.
        if (it == files.end()) return op == frame::OpClose ? 0 : 12;
        FakeFile& f = it->second;
        const auto keyLess = [&](const std::string& a, const std::string& b) {
            return f.keyOf(a, keyNumber) < f.keyOf(b, keyNumber);
        };
        switch (op) {
        case frame::OpOpen: events.push_back("open " + std::to_string(slot)); return 0;
        case frame::OpClose: events.push_back("close " + std::to_string(slot)); return 0;
        case frame::OpStat:
            // The record length goes out low byte first. The high byte can stay 0 because the
            // lengths used here, 55, 60 and 75, fit in one byte.
            data[0] = static_cast<char>(f.recordLength);
            data[1] = 0;
            return 0;
        // Get First (12) and Get Greater Or Equal (9) both sort the records and start at the top;
        // only 9 then moves forward to the wanted key. The stable sort keeps records of equal key
        // as listed, such as 000105 and 000106.
        case 12:
        case 9: {
            f.order = f.records;
            std::stable_sort(f.order.begin(), f.order.end(), keyLess);
            f.at = 0;
            if (op == 9 && !f.records.empty()) {  // an empty file has no key length to cut to
                // The builder pads its key with 30 blanks, so it is cut to the length of this
                // file's keys. For the items "10000001" plus six blanks remains, which sorts
                // before any date of that account.
                const std::string wanted = key.substr(0, f.keyOf(f.records[0], keyNumber).size());
                while (f.at < f.order.size() && f.keyOf(f.order[f.at], keyNumber) < wanted) ++f.at;
            }
            break;
        }
        // Get Next only steps on; the end-of-file test and the copying of record and key below
        // serve all three reads.
        case 6: ++f.at; break;
        default: return 1;
        }
        if (f.at >= f.order.size()) return frame::StatusEndOfFile;
        data = f.order[f.at];
        key = f.keyOf(data, keyNumber);
        return 0;
    }

    // Sets up a program as the builder expects to find it. `switches` holds the receivables,
    // payables and payroll switches in that order, and `keys` the keystrokes waiting at the
    // screen. May be called again within a test, which replaces the program.
    void start(const std::string& from, const std::string& to, const std::string& switches = "YYY",
               std::string_view keys = "") {
        startScreen(keys);
        p = makeProgram(frame::BlockForm::Long);
        frame::CommonBlock& b = p->block();
        std::string error;
        ASSERT_TRUE(p->area().attach((dir / "S1.area").string(), error)) << error;
        b.ModuleCodeList = "SX GL AR AP PR IC OE PO JC FA KR ";
        b.DriveTableOffset = rt::area::kDriveTable;
        b.SubDirectory = {"\\CO1", "\\WORK001", "\\USER1"};
        p->area().writeByte(rt::area::kDriveTable + 20, 'C');
        p->area().writeByte(rt::area::kDriveTable + 21, 'C');
        // Both files are marked as open already, because the builder opens only the interface
        // files itself. That is why no "open 1" or "open 2" appears among the events.
        for (const auto& [slot, name, length] : {std::tuple{1, "KRRECON", 75}, std::tuple{2, "KRACCNT", 55}}) {
            const auto s = static_cast<std::size_t>(slot);
            b.FileName[s] = name;
            b.FileDirectory[s] = "C:\\VELT\\CO1";
            b.FileState[s] = frame::RecordFileOpen;
            b.RecordLength[s] = b.BufferLength[s] = length;
        }
        b.ARInterface = switches.substr(0, 1);
        b.APInterface = switches.substr(1, 1);
        b.PRInterface = switches.substr(2, 1);
        frame::ReportHandOver& h = b.HandOver;
        // Key number 1 applies to the item files; the builder reads the accounts by key 0 whatever
        // stands here.
        h.SequenceKeyNumber[1] = 1;
        h.RangeType[1] = frame::RangeAccount;
        h.RangeLength[1] = 8;
        h.RangeValue[1] = from;
        h.RangeValue[2] = to;
        // Month, day and year of the AS OF date. The builder joins them as year, month, day, here
        // 900101.
        h.FieldValue[8] = "01";
        h.FieldValue[9] = "01";
        h.FieldValue[10] = "90";
        h.FieldValue[11] = "D";
        p->hooks().recordManager = [this](int op, std::string& key, int keyNumber, std::string& data, int slot) {
            return Answer(op, key, keyNumber, data, slot);
        };
    }

    // Install comes before the run so that the closing of the interface files is in place for
    // every exit. The run ends in a Chained exception, which carries the name of the next program;
    // any other exception passes through and fails the test.
    std::string run(CashBalanceBuilder& builder) {
        builder.Install();
        try {
            builder.BuildCashBalanceFile();
        } catch (const Chained& c) {
            return c.program;
        }
        return "";
    }

    std::vector<std::string> records(const std::string& name) const {
        std::ifstream in(work + "/" + name, std::ios::binary);
        std::vector<std::string> out;
        // Reads whole records of 60 bytes. A shorter rest at the end is dropped, and a file that
        // is not there gives an empty list.
        for (std::string r(60, ' '); in.read(r.data(), 60);) out.push_back(r);
        return out;
    }
};

TEST_F(CashBalanceBuilderTest, TakesWhatCountsTowardsTheBalanceSortsItAndHandsTheCountOn) {
    // A longer file from an earlier run: what lies beyond the end marker stays.
    std::ofstream(work + "/KRCASHI.TMP", std::ios::binary) << std::string(60 * 12, 'X');
    start("10000001", "10000002");
    CashBalanceBuilder builder(*p);
    EXPECT_EQ(run(builder), "KRCSHBAL");
    EXPECT_EQ(p->TransferFlag, "Y");
    // Two opening records, four bank-book items and one item from each of the three interface
    // files. The end marker is written as record 10 but not counted.
    EXPECT_EQ(p->block().HandOver.FieldNumber[50], 9.0);

    const auto amount = [](double v) { return rt::encodeMbfDouble(v); };
    const std::string zero(8, '\0');
    // The records in scan order: accounts, bank book, then slots 11, 12 and 14. Each is account
    // (8), year, month and day (6), kind (1), document (6), description (30), amount (8) and a
    // last flag. An opening record has blanks between its account and its amount.
    const std::vector<std::string> built = {
        Pad("10000001", 51) + zero + " ",
        Pad("10000002", 51) + zero + " ",
        // Key order: the dates of the keys are MMDDYY. The year is counted
        // from 1980: 89 is written 09, 90 is written 10.
        "10000001100101" "1" "000102" + Pad("ITEM 000102", 30) + amount(-100) + "N",
        "10000001091231" "0" "000101" + Pad("ITEM 000101", 30) + amount(250) + "N",
        "10000002091201" "3" "000105" + Pad("ITEM 000105", 30) + amount(9) + "N",
        "10000002091201" "7" "000106" + Pad("ITEM 000106", 30) + amount(1) + "N",
        "10000002091229" "0" "012345" + Pad("ITEM 12345", 30) + amount(300) + "N",
        "10000001091228" "1" "000777" + Pad("ITEM 000777", 30) + amount(-40) + "N",
        "10000001091228" "1" "000888" + Pad("ITEM 000888", 30) + amount(-60) + "Y",
    };
    const std::vector<std::string> in = records("KRCASHI.TMP");
    // Twelve old records, of which nine items and the marker replace ten, so two of X are left.
    // This must hold before the indexing below.
    ASSERT_EQ(in.size(), 12u);
    for (std::size_t i = 0; i < built.size(); ++i) EXPECT_EQ(in[i], built[i]) << "record " << i + 1;
    EXPECT_EQ(in[9], CashEndMarker());
    EXPECT_EQ(in[10], std::string(60, 'X'));

    // By account, date, kind and document; the opening record first.
    const std::vector<std::string> sorted = {built[0], built[7], built[8], built[3], built[2],
                                             built[1], built[4], built[5], built[6]};
    // Sorting by date puts 000101 of 12/31/89 ahead of 000102 of 01/01/90, the reverse of the
    // scan. 000777 and 000888 agree in date and kind, so the document decides. Neither the end
    // marker nor the old records behind it reach the output.
    EXPECT_EQ(records("KRCASHO.TMP"), sorted);

    // The sort ran in the work directory; the interface files were closed
    // before the data directory was set back.
    EXPECT_EQ(events, (std::vector<std::string>{"open 11", "open 12", "open 14", "dir \\VELT\\WORK001", "close 11",
                                                "close 12", "close 14", "dir C:\\VELT"}));
    for (const int slot : {10, 11, 12, 14}) EXPECT_EQ(p->block().FileState[static_cast<std::size_t>(slot)], 0);
}

TEST_F(CashBalanceBuilderTest, ItemsOf1999SortBeforeThoseOf2000AndKeepTheirPrintedYear) {
    files[2].records = {Account("10000001")};
    files[1].records = {BankBook("000201", '4', "010100", "10000001", 1), BankBook("000202", '4', "123199", "10000001", 2),
                        BankBook("000203", '4', "010200", "10000001", 3),  // after AS OF 01/01/00: left out
                        BankBook("000204", '4', "123180", "10000001", 4),
                        BankBook("000205", '4', "123179", "10000001", 5)};  // 2079: left out
    // The interface switches stay on, so these files are still opened and read, and the first read
    // meets the end of the file at once.
    files[11].records.clear();
    files[12].records.clear();
    files[14].records.clear();
    start("10000001", "10000001");
    // Set after start(), which puts 90 there; the AS OF date becomes 01/01/00.
    p->block().HandOver.FieldValue[10] = "00";
    CashBalanceBuilder builder(*p);
    EXPECT_EQ(run(builder), "KRCSHBAL");
    // The opening record and the items 000201, 000202 and 000204.
    EXPECT_EQ(p->block().HandOver.FieldNumber[50], 4.0);
    std::vector<std::string> printed;
    for (const std::string& r : records("KRCASHO.TMP")) {
        const CashWorkItem item = UnpackCashWorkRecord(r);
        printed.push_back(item.opening() ? "opening" : item.mm + "/" + item.dd + "/" + item.yy + " " + item.document);
    }
    EXPECT_EQ(printed, (std::vector<std::string>{"opening", "12/31/80 000204", "12/31/99 000202", "01/01/00 000201"}));
}

// The stored year is the distance from 80, wrapped at 100: 99 gives 19, 00 gives 20, 79 gives 99.
// Plain text order is then order of time from 1980 to 2079. Years that are not two digits pass
// unchanged both ways.
TEST(CashWorkYear, CountedFromTheFirstYearOfTheWindowAndBack) {
    const std::pair<const char*, const char*> cases[] = {
        {"80", "00"}, {"99", "19"}, {"00", "20"}, {"79", "99"}, {"24", "44"}, {"  ", "  "}, {"9X", "9X"}};
    for (const auto& [yy, stored] : cases) {
        EXPECT_EQ(CashSortYear(yy), stored) << yy;
        EXPECT_EQ(CashPrintYear(stored), yy) << yy;
    }
}

TEST_F(CashBalanceBuilderTest, FirstReadOfEachFileByTheLowerBound) {
    struct Case {
        const char* from;
        int op;  // of every first read
        std::string key;
    };
    const Case cases[] = {
        {"10000001", 9, Pad("10000001", 38)},
        {"1???????", 12, std::string(30, ' ')},
    };
    for (const Case& c : cases) {
        // The logs outlive a run, so the second case would otherwise count the reads of the first.
        calls.clear();
        events.clear();
        start(c.from, "1zzzzzzz", "NNN");
        CashBalanceBuilder builder(*p);
        EXPECT_EQ(run(builder), "KRCSHBAL") << c.from;
        int n = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            // A scan makes one such read and continues with Get Next, so counting these counts the
            // files scanned.
            if (calls[i].op != 9 && calls[i].op != 12) continue;
            ++n;
            EXPECT_EQ(calls[i].op, c.op) << c.from;
            EXPECT_EQ(calls[i].key, c.key) << c.from;
            EXPECT_EQ(calls[i].keyNumber, calls[i].fileNumber == 2 ? 0 : 1) << c.from;
        }
        // Switched off, the interface files are neither read nor opened.
        EXPECT_EQ(n, 2) << c.from;
        EXPECT_EQ(std::count(events.begin(), events.end(), "open 11"), 0);
        // The filter still keeps to the range: the account beyond it is out.
        EXPECT_EQ(p->block().HandOver.FieldNumber[50], 6.0) << c.from;
        // The next case opens the same work file again in a new program, so no runtime file may
        // stay open.
        rt::dos().files.closeAll();
    }
}

TEST_F(CashBalanceBuilderTest, FailedSortShowsSorterErrorAndReturnsToTheMenu) {
    start("10000001", "10000002", "YYY", "<Esc>");
    CashBalanceBuilder builder(*p);
    // This sort writes no output. It returns 4 only if the builder passed the expected sort
    // command.
    builder.Sort = [](const std::string&, const std::string&, const std::string& command, int&) {
        return command == CashWorkSortCommand ? 4 : 1;
    };
    EXPECT_EQ(run(builder), "KRMENU");
    EXPECT_NE(screenLog().find("SORTER ERROR"), std::string::npos) << screenLog();
    EXPECT_FALSE(fs::exists(work + "/KRCASHO.TMP"));
    EXPECT_EQ(events.back(), "dir C:\\VELT");
    // The failed sort leaves through the fatal window, not through Leave(), so this close comes
    // from the steps set by Install(). One close only, and the data directory is still set back
    // last.
    EXPECT_EQ(std::count(events.begin(), events.end(), "close 14"), 1);
}

}  // namespace
}  // namespace kr::reports
