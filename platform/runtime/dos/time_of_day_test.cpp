// The time of day follows the session's fixed clock when one is set.
#include "platform/runtime/dos/time_of_day.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(TimeOfDay, FixedClockWinsOverTheHostClock) {
    ::setenv("KR_TIME", "09:15:00", 1);
    EXPECT_EQ(kr::rt::TimeOfDay(), "09:15:00");
    ::unsetenv("KR_TIME");
    const std::string now = kr::rt::TimeOfDay();
    ASSERT_EQ(now.size(), 8u);
    EXPECT_EQ(now[2], ':');
    EXPECT_EQ(now[5], ':');
}

}  // namespace
