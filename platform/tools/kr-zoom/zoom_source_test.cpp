// kr-zoom's sources: statements parsed into records, faults refused with the
// line at fault, the file written through the record manager, the program's
// exit status, and the module's shipped look-ups opened in the zoom window.
#include "platform/tools/kr-zoom/zoom_source.h"

#include "lib/window_test_support.h"
#include "lib/zoom_field.h"
#include "lib/zoom_file_name.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kr::tools {
namespace {

// The raw string keeps its backslashes, so the \" pairs in the title reach the parser and are its
// to resolve. Between them the lines cover a comment on its own line and one after a statement,
// settings given and left out, field kinds with and without a picture, and names with and without
// quotes. The tests below compare exact values, so a change here must be carried into them.
const char* const Sample = R"(# a comment line
definition TYPES file=KRTYPE window=5,13,54,12 title="Distribution \"Types\"" upper   # trailing comment
heading "Ty │ Description"
display text 1 2
display text 3 30 "#########" keep separator=none
return text 1 2
restrict literal "->"
restrict position separator=double
definition AMOUNTS file="GLCHART.001" key=1 window=3,2,78,10 scan
display integer 1 2 "####" separator=blank
display floating 3 8 "###,###.##" separator=double
display numeric 11 6 "###.##"
return position
zoom "KRMAINT 003000002" definition=TYPES window=4,10,50,5
zoom OTHER definition=AMOUNTS window=3,2,78,10 title="Amounts"
)";

TEST(ZoomSource, StatementsBecomeReferenceAndDefinitionRecords) {
    ZoomSource source;
    ASSERT_EQ(ParseZoomSource(Sample, "sample.zoom", source), "");
    ASSERT_EQ(source.definitions.size(), 2u);
    ASSERT_EQ(source.references.size(), 2u);

    const lib::ZoomDefinition& types = source.definitions[0];
    // A setting left out takes a default: TYPES names no key and gets key number 0, and without
    // "scan" restrictByScanning stays false, while AMOUNTS sets both.
    EXPECT_EQ(types.name, "TYPES");
    EXPECT_EQ(types.title, "Distribution \"Types\"");
    EXPECT_EQ(types.geometry, (lib::ZoomGeometry{5, 13, 54, 12}));
    EXPECT_EQ(types.dataFile, "KRTYPE");
    EXPECT_EQ(types.keyNumber, 0);
    EXPECT_TRUE(types.upperCaseSearch);
    EXPECT_FALSE(types.restrictByScanning);
    // The source is UTF-8, where the bar takes three bytes. In code page 437 it is the single byte
    // B3, so offsets in the stored heading equal screen columns.
    EXPECT_EQ(types.heading, "Ty \xB3 Description") << "stored in code page 437";
    // An entry reads type, position, length, keep, separator, picture. Separators are 0 single
    // (the default for display), 1 double, 2 blank and 3 none, so "text 3 30 ... keep
    // separator=none" becomes {0, 3, 30, true, 3, ...}.
    EXPECT_EQ(types.display, (lib::ZoomFieldList{{0, 1, 2, false, 0, ""}, {0, 3, 30, true, 3, "#########"}}));
    EXPECT_EQ(types.returned, (lib::ZoomFieldList{{0, 1, 2, false, 3, ""}})) << "return fields have no separator";
    // A literal (type 99) and the record position (type 100) take nothing from a place in the
    // record, so position and length are 0 and the literal's text goes in the picture slot.
    // Separator defaults to 3 here, as for return fields; only the explicit "separator=double"
    // gives 1.
    EXPECT_EQ(types.restriction, (lib::ZoomFieldList{{99, 0, 0, false, 3, "->"}, {100, 0, 0, false, 1, ""}}));

    const lib::ZoomDefinition& amounts = source.definitions[1];
    EXPECT_EQ(amounts.dataFile, "GLCHART.001");
    EXPECT_EQ(amounts.keyNumber, 1);
    EXPECT_TRUE(amounts.restrictByScanning);
    // The remaining kinds are integer 1, floating 9 and numeric 80. The numeric field names no
    // separator and so gets 0, the single line.
    EXPECT_EQ(amounts.display, (lib::ZoomFieldList{{1, 1, 2, false, 2, "####"}, {9, 3, 8, false, 1, "###,###.##"},
                                                   {80, 11, 6, false, 0, "###.##"}}));
    // The quotes let a zoom name contain a blank. A reference without title= keeps an empty title
    // rather than copying the one of its definition.
    EXPECT_EQ(source.references[0], (lib::ZoomReference{"KRMAINT 003000002", "TYPES", {4, 10, 50, 5}, ""}));
    EXPECT_EQ(source.references[1], (lib::ZoomReference{"OTHER", "AMOUNTS", {3, 2, 78, 10}, "Amounts"}));

    std::vector<std::string> records;
    ASSERT_EQ(ZoomFileRecords(source, records), "");
    ASSERT_EQ(records.size(), 4u);
    // Definitions come first in the list, under kind '1', and references follow under kind '0',
    // each group in source order. The list is therefore not in key order. The key fills the first
    // 21 characters: one for the kind and 20 for the name, the longest zoom name accepted.
    EXPECT_EQ(records[0].substr(0, 21), lib::ZoomRecordKey('1', "TYPES"));
    EXPECT_EQ(records[3].substr(0, 21), lib::ZoomRecordKey('0', "OTHER"));
}

TEST(ZoomSource, FaultsAreRefusedWithTheLineAtFault) {
    const std::string ok = "definition D file=KRTYPE window=5,13,54,12\n";
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"frobnicate X\n", "line 1: \"frobnicate\" is not a statement"},
        {"display text 1 2\n", "line 1: display belongs to a definition"},
        {"definition D window=5,13,54,12\n", "line 1: definition needs file="},
        {"definition D file=KRTYPE\n", "line 1: definition needs window="},
        {"definition D file=KRTYPE window=5,13,54\n", "line 1: window= takes TOP,LEFT,WIDTH,LINES"},
        {"definition D file=KRTYPE window=5,13,54,12,1\n", "line 1: window= takes TOP,LEFT,WIDTH,LINES"},
        {"definition D file=KRTYPE window=5,13,54,12 colour=red\n", "line 1: colour= is not a setting here"},
        {"definition D file=KRTYPE window=5,13,54,12 file=KRACCNT\n", "line 1: file= is given twice"},
        {"definition D file=KRTYPE window=5,13,54,12 sideways\n", "line 1: \"sideways\" is not a setting here"},
        {"definition D file=KRTYPE window=5,13,54,12 key=one\n", "line 1: key= takes a key number"},
        {"definition D file=KRTYPE.TOOLONGNAME window=5,13,54,12\ndisplay text 1 2\n",
         "line 2: the data file name \"KRTYPE.TOOLONGNAME\" is longer than 12 characters"},
        {ok + "heading \"open\n", "line 2: a quoted text is not closed"},
        {ok + "heading \"→\"\n", "line 2: the character \"→\" is not in code page 437"},
        {ok + "heading \"a\"b\n", "line 2: a blank must follow a quoted text"},
        {ok + "heading one two\n", "line 2: heading takes one text in quotes"},
        {ok + "display integer 1 2\n", "line 2: integer takes a picture in quotes"},
        {ok + "display integer 1 3 \"###\"\n", "line 2: display list: field 1: a binary integer field is 1, 2 or 4 bytes long, not 3"},
        {ok + "display floating 1 2 \"###\"\n", "line 2: display list: field 1: a floating field is 4 or 8 bytes long, not 2"},
        {ok + "display text 1\n", "line 2: text takes a position and a length"},
        {ok + "display text 0 2\n", "line 2: display list: field 1: a field position must be 1 or more"},
        {ok + "display text 1 2 separator=wavy\n", "line 2: separator= is single, double, blank or none"},
        {ok + "display integer 1 2 \"##\" keep\n", "line 2: \"keep\" is not a setting here"},
        {ok + "display colour 1 2\n", "line 2: \"colour\" is not a field kind"},
        {ok + "display literal\n", "line 2: literal takes its text in quotes"},
        {ok + "heading \"" + std::string(900, 'H') + "\"\ndisplay text 1 2\n", "line 3: the heading and field lists take"},
        {"zoom Z window=4,10,50,5\n", "line 1: zoom needs definition="},
        {"zoom Z definition=D\n", "line 1: zoom needs window="},
        {"zoom \"" + std::string(21, 'Z') + "\" definition=D window=4,10,50,5\n",
         "line 1: the zoom name \"ZZZZZZZZZZZZZZZZZZZZZ\" is longer than 20 characters"},
        {"zoom\n", "line 1: zoom takes a name"},
    };
    for (const auto& c : cases) {
        ZoomSource source;
        const std::string error = ParseZoomSource(c.text, "bad.zoom", source);
        // Searching backwards from offset 0 can match only at the start, so this checks that the
        // message begins with the source's name.
        EXPECT_EQ(error.rfind("bad.zoom ", 0), 0u) << error;
        // A substring is enough here, because some expected texts, such as the one on the heading
        // and field lists, are only the beginning of what is reported.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(ZoomSource, TheFileAsAWholeIsChecked) {
    // The smallest definition that passes each check: it has a window that fits, one display line
    // and one return line. Each case using it then fails only for what it adds.
    const std::string d = "definition D file=KRTYPE window=5,13,54,12\ndisplay text 1 2\nreturn text 1 2\n";
    // The window cases turn on the last row or column used. Row 10 with 20 lines runs past row 25,
    // and column 40 with a width of 54 would end at column 93.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {d + d, "definition D: the name is used twice"},
        {d + "zoom Z definition=NONE window=4,10,50,5\n", "zoom \"Z\": no source gives the definition NONE"},
        {d + "zoom Z definition=D window=4,10,50,5\nzoom Z definition=D window=4,10,50,5\n", "zoom \"Z\": the name is used twice"},
        {d + "zoom Z definition=D window=10,10,50,20\n", "zoom \"Z\": the window at row 10, column 10, 50 wide with 20 lines: it does not fit on rows 1 to 25"},
        {"definition D file=KRTYPE window=5,40,54,12\ndisplay text 1 2\nreturn text 1 2\n",
         "definition D: the window at row 5, column 40, 54 wide with 12 lines: it does not fit on columns 1 to 80"},
        {"definition D file=KRTYPE window=5,13,54,12\nreturn text 1 2\n", "definition D: it shows no field (no display line)"},
        {"definition D file=KRTYPE window=5,13,54,12\ndisplay text 1 2\n", "definition D: it returns nothing (no return line)"},
    };
    for (const auto& c : cases) {
        ZoomSource source;
        // Parsing has to succeed, since these faults show only when definitions and references are
        // seen together. They are found by ZoomFileRecords, whose messages carry no file name or
        // line number and are compared whole.
        ASSERT_EQ(ParseZoomSource(c.text, "f.zoom", source), "") << c.text;
        std::vector<std::string> records;
        EXPECT_EQ(ZoomFileRecords(source, records), c.message);
    }
}

// A scratch directory, removed at the end.
class Scratch {
public:
    Scratch() {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so the pattern
        // has to be a writable string and is copied to path_ only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "kr-zoom-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch directory";
        path_ = pattern;
    }
    ~Scratch() {
        // Files still open in the record manager are closed before their directory goes, including
        // those left open when an ASSERT ended a test early. The error_code form of remove_all
        // reports failure without throwing, which a destructor must not do.
        recman::closeAll();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Reads bytes unchanged. A file that cannot be opened gives an empty string, the same as an empty
// file.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The records of a record-manager file in key order.
std::vector<std::string> fileRecords(const std::string& hostPath) {
    std::vector<std::string> out;
    // For an open, the key argument carries the path, ended by a zero byte.
    std::string key = hostPath + std::string(1, '\0');
    std::string data;
    // A file that cannot be opened gives an empty list, so callers cannot tell it from a file
    // without records.
    if (recman::call(0, key, -2, data, 70) != 0) return out;
    std::string k(255, ' ');
    // Operation 12 fetches the first record and each later pass uses 6 for the next one. Any
    // status but 0 ends the loop, so a read error looks like the end of the file. The key buffer k
    // is handed back unchanged between calls because the next read continues from it.
    for (int op = 12; recman::call(op, k, 0, data, 70) == 0; op = 6) out.push_back(data);
    // Closing frees file number 70, which every call of this function uses again.
    recman::call(1, k, 0, data, 70);
    return out;
}

std::vector<std::string> shippedSources() {
    std::vector<std::string> paths;
    for (const auto& e : std::filesystem::directory_iterator(std::string(KR_SOURCE_DIR) + "/install/zoom"))
        if (e.path().extension() == ".zoom") paths.push_back(e.path().string());
    // Directory iteration has no defined order; sorting makes the order of parsing, and so the
    // first fault reported, the same on each machine.
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(ZoomSource, WrittenFileHoldsTheRecordsAndIsReplacedOnTheNextRun) {
    Scratch dir;
    ZoomSource source;
    ASSERT_EQ(ParseZoomSource(Sample, "sample.zoom", source), "");
    std::vector<std::string> records;
    ASSERT_EQ(ZoomFileRecords(source, records), "");
    const std::string file = dir.path() + "/KRZOOM.ZDF";
    ASSERT_EQ(WriteZoomFile(file, records), "");
    // Were the second run to add to the file instead of replacing it, the comparison below would
    // find records left over or refused as duplicates.
    ASSERT_EQ(WriteZoomFile(file, records), "") << "written again over itself";
    std::vector<std::string> stored = fileRecords(file);
    std::vector<std::string> expected = records;
    // The file is read in key order while ZoomFileRecords lists definitions first, so the expected
    // records are sorted before they are compared.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected);
    EXPECT_NE(WriteZoomFile(dir.path() + "/no/such/dir/KRZOOM.ZDF", records).find("cannot create"), std::string::npos);
}

// Runs the built kr-zoom with `args` (no shell); its exit status and stderr.
int runKrZoom(const std::vector<std::string>& args, std::string& err, const std::string& errFile) {
    const std::string program = std::string(KR_BINARY_DIR) + "/bin/kr-zoom";
    std::vector<char*> argv;
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    // argv holds pointers into the strings of `all`, so it is filled only after the last
    // insertion; a later one could move the strings and leave the pointers dangling.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only standard error is redirected. O_TRUNC empties the file, so each run's messages
        // stand alone even when tests pass the same errFile. If the program cannot be executed the
        // child leaves with 127, which no test accepts.
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    err = readText(errFile);
    // A program killed by a signal has no exit status; -1 stands for it, as real statuses run from
    // 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ZoomSource, ProgramCompilesTheShippedSourcesAndWritesNothingForAFaultySource) {
    Scratch dir;
    const std::string file = dir.path() + "/KRZOOM.ZDF";
    std::string err;
    std::vector<std::string> args = {file};
    for (const std::string& s : shippedSources()) args.push_back(s);
    ASSERT_EQ(runKrZoom(args, err, dir.path() + "/err"), 0) << err;
    // The count is kept to show that the failing run below, which names the same output file,
    // leaves it untouched.
    const std::size_t count = fileRecords(file).size();
    EXPECT_GT(count, 20u);

    std::ofstream(dir.path() + "/bad.zoom") << "definition D file=KRTYPE window=5,13,54,12\ndisplay text 0 2\n";
    EXPECT_EQ(runKrZoom({file, dir.path() + "/bad.zoom"}, err, dir.path() + "/err"), 2);
    EXPECT_EQ(err, "kr-zoom: " + dir.path() + "/bad.zoom line 2: display list: field 1: a field position must be 1 or more\n");
    EXPECT_EQ(fileRecords(file).size(), count) << "the file is left as it was";
    // An output name without any source is a usage error and shares exit status 2 with a faulty
    // source.
    EXPECT_EQ(runKrZoom({file}, err, dir.path() + "/err"), 2);
    EXPECT_EQ(err, "kr-zoom: usage: kr-zoom OUTPUT.ZDF SOURCE...\n");
}

// Where the heading's column separators stand, and where those of a list
// line built from a record of blanks (numbers zero) stand, must agree.
std::vector<std::size_t> separators(std::string_view text) {
    std::vector<std::size_t> at;
    // B3 and BA are the single and double vertical bars of code page 437. With one byte to a
    // character, the offsets returned are columns counted from 0.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\xB3' || text[i] == '\xBA') at.push_back(i);
    return at;
}

TEST(ZoomSource, ShippedHeadingsStandOverTheirColumns) {
    ZoomSource source;
    // All files are gathered into one ZoomSource, so a reference may name a definition from
    // another file and a name used in two files is caught by ZoomFileRecords.
    for (const std::string& path : shippedSources()) ASSERT_EQ(ParseZoomSource(readText(path), path, source), "");
    std::vector<std::string> records;
    ASSERT_EQ(ZoomFileRecords(source, records), "");
    for (const lib::ZoomDefinition& d : source.definitions) {
        // Blanks serve as an empty text field, but eight blank bytes do not read as the floating
        // number zero, so floating fields are overwritten with zero bytes. Positions count from 1,
        // hence the subtraction. Replacing eight bytes with eight keeps the record at 100 bytes.
        std::string blank(100, ' ');
        for (const lib::ZoomFieldEntry& e : d.display)
            if (e.type == lib::zoomtype::Floating) blank.replace(static_cast<std::size_t>(e.position - 1), 8, std::string(8, '\0'));
        const std::string line = lib::BuildZoomLine(d.display, blank, std::string(4, '\0'));
        EXPECT_EQ(separators(d.heading), separators(line)) << d.name;
        // Four columns of the width are not available to the text. On the left they are the frame
        // and the marker column: in the look-up test the frame stands at column 13, the marker at
        // 14 and the text starts at 15. A window 54 wide thus holds lines of up to 50 characters.
        EXPECT_LE(line.size(), static_cast<std::size_t>(d.geometry.width - 4)) << d.name << " fits its window";
        EXPECT_LE(d.heading.size(), static_cast<std::size_t>(d.geometry.width - 4)) << d.name;
    }
    for (const lib::ZoomReference& r : source.references) {
        const auto d = std::find_if(source.definitions.begin(), source.definitions.end(),
                                    [&](const lib::ZoomDefinition& x) { return x.name == r.definition; });
        // The search result is dereferenced next, so a missing definition has to end the test
        // here.
        ASSERT_NE(d, source.definitions.end());
        EXPECT_GE(r.geometry.width, d->geometry.width) << r.name << ": the lines fit the reference's window";
    }
}

TEST(ZoomSource, ShippedLookUpOpensFromAMaintenanceField) {
    Scratch dir;
    // The keys are queued before the window opens. Typing 0 and 2 searches for code 02, and Enter
    // takes the line found.
    lib::testing::HeadlessRun run("\"0\" \"2\" <Enter>");
    ZoomSource source;
    for (const std::string& path : shippedSources()) ASSERT_EQ(ParseZoomSource(readText(path), path, source), "");
    std::vector<std::string> records;
    ASSERT_EQ(ZoomFileRecords(source, records), "");
    ASSERT_EQ(WriteZoomFile(dir.path() + "/KRZOOM.ZDF", records), "");
    // Key 0 is the first two characters of a 40-byte record. The records below fill it exactly: 2
    // for the code, 30 for the description and 8 for the account.
    ASSERT_EQ(recman::createFromTemplate(dir.path(), "KRTYPE", "record 40\nkey 0 1/2/text unique fixed\n"), 0);
    {
        std::string key = dir.path() + "/KRTYPE" + std::string(1, '\0');
        std::string data;
        ASSERT_EQ(recman::call(0, key, 0, data, 71), 0);
        for (const char* t : {"01DEPOSITS                      10000000", "02CHECKS                        10000001",
                              "03BANK CHARGES                  20000000"}) {
            std::string k(255, ' ');
            data = t;
            ASSERT_EQ(recman::call(2, k, 0, data, 71), 0);
        }
        // The file is closed again before the look-up opens it through the services below.
        recman::call(1, key, 0, data, 71);
    }
    rt::CommunicationArea area;
    std::string error;
    ASSERT_TRUE(area.attach(dir.path() + "/area", error)) << error;
    lib::SetZoomFileName(area, "KRZOOM");
    lib::ZoomServices services;
    services.area = &area;
    // Whatever file is asked for is placed in the scratch directory, so the zoom file and KRTYPE
    // are both found there. The lambda holds dir by reference and must not outlive it.
    services.locate = [&](std::string_view) { return lib::FileLocation{dir.path(), std::string(1, '\0')}; };
    services.recordManager = [](int op, std::string& key, int keyNumber, std::string& data, int file) {
        // Directory and file name arrive joined by a backslash, which the host file system does
        // not treat as a separator, so the last one becomes a slash. Only an open (operation 0)
        // carries a path in the key; other operations must pass their key unchanged.
        if (op == 0) key[key.rfind('\\')] = '/';
        return recman::call(op, key, keyNumber, data, file);
    };
    EXPECT_EQ(lib::ZoomField(services, lib::ZoomPrefix("KRMAINT"), 3, 2, "  "), "02");
    const auto waits = run.waits();
    // One screen is kept for each key read: waits[0] before anything is typed, waits[1] after the
    // 0, and waits[2] after the 2, while Enter is awaited.
    ASSERT_EQ(waits.size(), 3u);
    const auto& s = waits[0];
    // Row and column indexes count from 1 as on the screen. The frame's top is row 5, the heading
    // row 6, and the records start at row 8, so code 02 stands on row 9.
    EXPECT_EQ(lib::testing::columns(s[5], 13, 22), "╔ Distribution Types ═");
    EXPECT_EQ(lib::testing::columns(s[6], 15, 45), "Ty │ Description                    │ Account");
    EXPECT_EQ(lib::testing::columns(s[8], 15, 49), "01 │ DEPOSITS                       │ 1000 - 0000");
    EXPECT_EQ(lib::testing::columns(s[10], 15, 49), "03 │ BANK CHARGES                   │ 2000 - 0000");
    EXPECT_EQ(lib::testing::columns(waits[2][9], 14, 3), "►02") << "typed 02 is current";
    area.detach();
}

}  // namespace
}  // namespace kr::tools
