// The command texts the sort accepts, what they mean, and the ones it refuses.
#include "platform/sort/sort_command.h"

#include <gtest/gtest.h>

namespace kr::sortpkg {
namespace {

TEST(SortCommandTest, AcceptedForms) {
  struct Case {
    const char* text;
    SortCommand expected;
  };
  const Case cases[] = {
      {"S(1,21,C,A) F(FE) R(60)", {{{0, 21, false}}, 60}},
      {"S(1,9,C,A) R(25) F(FE)", {{{0, 9, false}}, 25}},
      {"R(25) F(FE) S(1,9,C,A)", {{{0, 9, false}}, 25}},
      {"  S(1,9,C,A)   R(25)  F(FE)  ", {{{0, 9, false}}, 25}},
      {"S(3,2,C,D) F(FE) R(10)", {{{2, 2, true}}, 10}},
      {"S(1,8,C,A,15,1,C,D,9,6,C,A) F(FE) R(60)",
       {{{0, 8, false}, {14, 1, true}, {8, 6, false}}, 60}},
      {"S(60,1,C,A) F(FE) R(060)", {{{59, 1, false}}, 60}},
      {"S(1,32767,C,A) F(FE) R(32767)", {{{0, 32767, false}}, 32767}},
  };
  for (const Case& c : cases) {
    std::optional<SortCommand> command = parseSortCommand(c.text);
    ASSERT_TRUE(command.has_value()) << c.text;
    EXPECT_EQ(*command, c.expected) << c.text;
  }
}

TEST(SortCommandTest, RefusedForms) {
  const char* const cases[] = {
      "",                                  // nothing at all
      "F(FE) R(60)",                       // no key
      "S(1,21,C,A) R(60)",                 // no file format
      "S(1,21,C,A) F(FE)",                 // no record length
      "S(1,21,C,A) S(1,2,C,A) F(FE) R(60)",  // a clause twice
      "S(1,21,C,A) F(FE) R(60) R(60)",
      "S(1,21,C,A) F(FV) R(60)",           // another file format
      "S(1,21,C,A) F(fe) R(60)",
      "s(1,21,C,A) F(FE) R(60)",           // lower case
      "S(1,21,c,a) F(FE) R(60)",
      "S(1,21,N,A) F(FE) R(60)",           // other key types
      "S(1,21,B,A) F(FE) R(60)",
      "S(1,21,C,X) F(FE) R(60)",           // other orders
      "S(1,21,C) F(FE) R(60)",             // a field short of items
      "S(1,21,C,A,5) F(FE) R(60)",
      "S() F(FE) R(60)",
      "S(0,21,C,A) F(FE) R(60)",           // bytes count from 1
      "S(1,0,C,A) F(FE) R(60)",            // empty field
      "S(41,21,C,A) F(FE) R(60)",          // field beyond the record
      "S(61,1,C,A) F(FE) R(60)",
      "S(1,21,C,A) F(FE) R(0)",            // bad record lengths
      "S(1,21,C,A) F(FE) R(32768)",
      "S(1,21,C,A) F(FE) R(-60)",
      "S(1,21,C,A) F(FE) R(+60)",
      "S(1,21,C,A) F(FE) R(6 0)",
      "S(1,21,C,A) F(FE) R()",
      "S(1,21,C,A) F(FE) R(100000)",
      "S( 1,21,C,A) F(FE) R(60)",          // blanks inside a clause
      "S(1,21,C,A)F(FE) R(60)",            // clauses not separated
      "S(1,21,C,A) F(FE) R(60",            // unclosed
      "S(1,21,C,A) F(FE) R60)",
      "S(1,21,C,A) F(FE) R(60) X(1)",      // unknown clause
      "S(1,21,C,A) F(FE) R(60) /S",
      "S(1,21,C,A),F(FE),R(60)",
  };
  for (const char* text : cases) {
    EXPECT_FALSE(parseSortCommand(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace kr::sortpkg
