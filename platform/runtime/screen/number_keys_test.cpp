// The numeric key modes: keys typed through the key reader into a field as
// an editor types them (a key kept only while the field stays a number of
// its kind), the field text and value that result, the refusal reason and
// its clearing, and the values of finished texts.
#include "platform/runtime/screen/number_keys.h"
#include "platform/runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kr::rt {
namespace {

struct Typed {
    std::string text;
    int refusals = 0;
};

// Reads keys in `mode` until Enter into an 11-place field, typed in
// overwrite mode from its first place; a key that would leave the field no
// number of its kind is refused there. The text comes back without its
// trailing blanks.
Typed typeField(std::string_view script, KeyMode mode, std::vector<std::string>* notices = nullptr) {
    std::string error;
    EXPECT_TRUE(screen::startHeadless("TEST", script, {}, &error)) << error;
    Typed t;
    std::string field(11, ' ');
    int offset = 1;
    SetRefusalNotice([&](std::string_view reason) {
        if (!reason.empty()) ++t.refusals;
        if (notices) notices->emplace_back(reason);
    });
    for (;;) {
        const std::string k = ReadKey(static_cast<int>(mode));
        if (static_cast<unsigned char>(k[0]) == key::Enter) break;
        if (mode == KeyMode::DatePart && k == "/") continue;  // the editor's: it ends the part
        const std::string typed = TypedFieldText(field, offset, false, k[0]);
        if (NumberTextFits(mode, typed)) {
            field = typed;
            ++offset;
        } else {
            RefuseInput(NotANumberText);
        }
    }
    SetRefusalNotice({});
    t.text = field.substr(0, field.find_last_not_of(' ') + 1);
    return t;
}

TEST(NumberKeys, KeysInFieldTextAndValueOut) {
    struct Case {
        const char* script;
        KeyMode mode;
        const char* text;
        std::optional<double> value;
        int refusals;
    };
    const Case cases[] = {
        {"\"1,234.50\" <Enter>", KeyMode::Money, "1234.50", 1234.50, 1},   // the comma is refused
        {"\"12a4.50\" <Enter>", KeyMode::Money, "124.50", 124.50, 1},
        {"\"2O0\" <Enter>", KeyMode::Money, "20", 20.0, 1},                // letter O
        {"\"-9999999.99\" <Enter>", KeyMode::Money, "-9999999.99", -9999999.99, 0},
        {"\"0.005\" <Enter>", KeyMode::Money, "0.00", 0.0, 1},            // a third decimal
        {"\"99.996\" <Enter>", KeyMode::Money, "99.99", 99.99, 1},
        {"\"1.2.3\" <Enter>", KeyMode::Money, "1.23", 1.23, 1},            // a second point
        {"\"123456789012\" <Enter>", KeyMode::Money, "12345678901", 12345678901.0, 0},  // the 12th falls off
        {"\"5-\" <Enter>", KeyMode::Money, "5", 5.0, 1},                   // a minus past the first place
        {"\".5\" <Enter>", KeyMode::Money, ".5", 0.5, 0},
        {"\"-\" <Enter>", KeyMode::Money, "-", std::nullopt, 0},           // still typing: no value
        {"\"12.5\" <Enter>", KeyMode::Whole, "125", 125.0, 1},
        {"\"-7\" <Enter>", KeyMode::Whole, "7", 7.0, 1},
        {"\"12/15\" <Enter>", KeyMode::DatePart, "1215", 1215.0, 0},       // "/" passes to the editor
        {"\"1x\" <Enter>", KeyMode::DatePart, "1", 1.0, 1},
        {"\"a,b\" <Enter>", KeyMode::Any, "a,b", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string script(c.script);
        const Typed t = typeField(script, c.mode);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.refusals, c.refusals);
        EXPECT_EQ(NumberTextValue(c.mode, t.text), c.value);
    }
}

TEST(NumberKeys, RefusalReasonClearedByTheNextKey) {
    std::vector<std::string> notices;
    const Typed t = typeField("\"1x2\" <Enter>", KeyMode::Money, &notices);
    EXPECT_EQ(t.text, "12");
    EXPECT_EQ(notices, (std::vector<std::string>{"NOT A NUMBER", ""}));
}

TEST(NumberKeys, ValuesOfFinishedTexts) {
    struct Case {
        KeyMode mode;
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {KeyMode::Money, "           ", 0.0},
        {KeyMode::Money, "1234.5     ", 1234.5},
        {KeyMode::Money, "  -0.01    ", -0.01},
        {KeyMode::Money, "12 4       ", std::nullopt},  // a blank inside
        {KeyMode::Money, "1,234.56   ", std::nullopt},
        {KeyMode::Money, "12a4.50    ", std::nullopt},
        {KeyMode::Money, ".          ", std::nullopt},
        {KeyMode::Money, "0.005      ", std::nullopt},
        {KeyMode::Whole, "00101", 101.0},
        {KeyMode::Whole, "1.0  ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberTextValue(c.mode, c.text), c.value) << c.text;
}

TEST(NumberKeys, DatePartsPadded) {
    struct Case {
        const char* part;
        std::optional<std::string> padded;
    };
    const Case cases[] = {{"5 ", "05"}, {" 5", "05"}, {"12", "12"}, {"  ", "00"},
                          {"1/", std::nullopt}, {"O1", std::nullopt}, {"123", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(PaddedDatePart(c.part), c.padded) << c.part;
}

TEST(NumberKeys, AnswerReasonsNameTheCapitals) {
    EXPECT_EQ(AnswerReason("YN"), "ANSWER Y OR N");
    EXPECT_EQ(AnswerReason("YNyn"), "ANSWER Y OR N");
    EXPECT_EQ(AnswerReason("SsLlAa"), "ANSWER S OR L OR A");
}

}  // namespace
}  // namespace kr::rt
