// kr's command line: what it accepts and what it refuses.
#include <gtest/gtest.h>

#include "platform/tools/kr/session_options.h"

namespace kr::session {
namespace {

// These tests cover both outcomes of the parser: accepted lines fill the options, refused ones
// give a message and leave the caller's options untouched. The refused cases run through one
// table, each with a fresh options object.
TEST(SessionOptionsTest, AcceptedCommandLines) {
  SessionOptions o;
  std::string error;
  ASSERT_TRUE(parseSessionOptions({"--home", "/srv/kr", "--station", "S2", "--date", "02/29/24", "--time",
                                   "23:59:59", "--headless", "--keys", "k", "--screen-log", "l"},
                                  o, error))
      << error;
  EXPECT_EQ(o.home, "/srv/kr");
  EXPECT_EQ(o.station, "S2");
  EXPECT_EQ(o.date, "02/29/24");
  EXPECT_EQ(o.time, "23:59:59");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.keys, "k");
  EXPECT_EQ(o.screenLog, "l");
  // The same object is passed again on purpose: an accepted parse replaces the whole struct, so
  // the earlier home and headless values must be gone.
  ASSERT_TRUE(parseSessionOptions({}, o, error));
  EXPECT_FALSE(o.headless);
  EXPECT_TRUE(o.home.empty());
  ASSERT_TRUE(parseSessionOptions({"--headless", "--keys", "k"}, o, error)) << "the screen log is optional";
}

TEST(SessionOptionsTest, RefusedCommandLines) {
  // 02/29/23 fails because 2023 is no leap year, while 02/29/24 is accepted above.
  const std::vector<std::vector<std::string>> cases = {
      {"--date", "02/29/23"}, {"--date", "2/29/24"},  {"--date", "13/01/24"},  {"--time", "24:00:00"},
      {"--time", "12:60:00"}, {"--time", "1:00:00"},  {"--home"},              {"--home", ""},
      {"--headless"},         {"--screen-log", "l"},  {"--keys", "k"},         {"--verbose"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    SessionOptions o;
    // A marker value that a partly applied parse would be able to disturb.
    o.home = "unchanged";
    std::string error;
    EXPECT_FALSE(parseSessionOptions(arguments, o, error)) << arguments[0];
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(o.home, "unchanged");
  }
}

}  // namespace
}  // namespace kr::session
