// Texts of the record-manager statuses the programs show.
#include "lib/record_manager_status_text.h"

#include <gtest/gtest.h>

namespace kr::lib {
namespace {

// Compares complete messages for five statuses from the table and for 77, which has no entry, so
// that the number prefix and the general text are both covered.
TEST(BtrieveErrorText, Table) {
    struct Case { int status; std::string text; } cases[] = {
        {4, "STATUS 4: KEY VALUE NOT FOUND"},
        {5, "STATUS 5: DUPLICATE KEY VALUE"},
        {8, "STATUS 8: INVALID POSITIONING"},
        {10, "STATUS 10: KEY FIELD NOT MODIFIABLE"},
        {12, "STATUS 12: FILE NOT FOUND"},
        {77, "STATUS 77: RECORD MANAGER ERROR"},
    };
    for (const auto& c : cases) EXPECT_EQ(BtrieveErrorText(c.status), c.text);
}

}  // namespace
}  // namespace kr::lib
