// Browse operations with their wrap-around, the access-denied wait and the
// placing of a zoom result over the fields of a line.
#include "frame/maintenance_browse.h"

#include "frame/program_test_fixture.h"
#include "platform/runtime/screen/screen.h"

#include <map>

namespace kr::frame {
namespace {

// Covers the choice of browse operations, the placing of a zoom result and the wait after an
// access-denied notice. The first two are plain function calls checked against expected values,
// with a map and a list recording what the zoom target is told. The notice needs a scripted screen
// and a running program.
TEST(MaintenanceBrowse, OperationByKeyAndCursorPlace) {
    struct Case {
        const char* key;
        bool prior, next;
        int cursor, op, expected;
    };
    // The third row shows that a zero key wins over a moved cursor, and the last that without
    // prior or next the given operation stays.
    const Case cases[] = {
        {"000000", true, false, 1, OpGetPrevious, OpGetFirst},
        {"000000", false, true, 1, OpGetNext, OpGetLast},
        {"000000", false, true, 3, OpGetNext, OpGetLast},
        {"000123", true, false, 3, OpGetPrevious, OpGetLessOrEqual},
        {"000123", false, true, 2, OpGetNext, OpGetGreaterOrEqual},
        {"000123", false, true, 1, OpGetNext, OpGetNext},
        {"AB", true, false, 1, OpGetPrevious, OpGetPrevious},
        {"0", false, false, 1, 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseBrowseOp(c.key, c.prior, c.next, c.cursor, c.op), c.expected) << c.key << " " << c.cursor;
    EXPECT_EQ(ChooseWrapBrowseOp(true, false, OpGetPrevious), OpGetLast);
    EXPECT_EQ(ChooseWrapBrowseOp(false, true, OpGetNext), OpGetFirst);
}

TEST(MaintenanceBrowse, ZoomResultSpreadsOverMainAndSubPart) {
    std::map<int, std::string> texts;
    std::vector<int> shown;
    // Fields 7 and 8 hold 4 characters each, and 8 is the last of the line, so a result can spread
    // from 7 but not beyond 8.
    ZoomResultTarget target{8, [](int f) { return f == 7 || f == 8 ? 4 : 30; },
                            [&](int f, std::string_view t) { texts[f] = std::string(t); },
                            [&](int f) { shown.push_back(f); }};
    EXPECT_EQ(PlaceZoomResult("10000200", 7, target), 8);
    EXPECT_EQ(texts[7], "1000");
    EXPECT_EQ(texts[8], "0200");
    // Field 7 is shown because the placing moves on from it; the field that gets the last part is
    // left for the caller to show.
    EXPECT_EQ(shown, std::vector<int>{7});

    texts.clear();
    EXPECT_EQ(PlaceZoomResult("AB", 7, target), 7) << "a short result stays in its field";
    EXPECT_EQ(texts[7], "AB");
    EXPECT_EQ(PlaceZoomResult("1234567890", 8, target), 8) << "the last field takes only its length";
    EXPECT_EQ(texts[8], "1234");
    texts.clear();
    EXPECT_EQ(PlaceZoomResult("", 7, target), 7);
    EXPECT_TRUE(texts.empty());
}

class AccessDenied : public testing::ProgramTest {};

TEST_F(AccessDenied, WaitsForEnterOnly) {
    // Esc and "x" must not end the wait; Enter does.
    startScreen("<Esc> \"x\" <Enter>");
    auto prog = makeProgram();
    ShowAccessDenied(*prog);
    EXPECT_NE(rt::RowText(25).find(AccessDeniedText), std::string::npos);
    // The log holds the notice once for each key read: Esc, "x" and Enter.
    EXPECT_EQ(count(screenLog(), "Access Denied  -  Press <Enter> to continue"), 3) << "three key waits";
}

}  // namespace
}  // namespace kr::frame
