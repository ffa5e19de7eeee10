// Classification of record-manager statuses by the wrapper.
#include "frame/file_status.h"

#include <gtest/gtest.h>

namespace kr::frame {
namespace {

// Checks ClassifyFileStatus against a fixed table of operation and status pairs, each with the
// kind of handling the wrapper must choose.
TEST(ClassifyFileStatus, Table) {
    // The operation counts as well as the status: status 3 goes back to the caller for operations
    // 1 and 27 but is fatal for 5 and 205.
    struct Case { int op, status; StatusKind want; } cases[] = {
        {5, 0, StatusKind::ReturnToCaller},   {5, 4, StatusKind::ReturnToCaller},
        {2, 5, StatusKind::ReturnToCaller},   {3, 8, StatusKind::ReturnToCaller},
        {6, 9, StatusKind::ReturnToCaller},   {3, 10, StatusKind::ReturnToCaller},
        {1, 3, StatusKind::ReturnToCaller},   {27, 3, StatusKind::ReturnToCaller},
        {5, 3, StatusKind::Fatal},            {205, 3, StatusKind::Fatal},
        {0, 12, StatusKind::Fatal},           {5, 2, StatusKind::Fatal},
        {3, 80, StatusKind::UpdateConflict},  {205, 84, StatusKind::LockWait},
        {2, 85, StatusKind::LockWait},        {5, 91, StatusKind::ServerLost},
        {5, 81, StatusKind::Fatal},           {5, 83, StatusKind::Fatal},
        {5, 86, StatusKind::Fatal},           {5, 90, StatusKind::Fatal},
        {5, 92, StatusKind::Fatal},           {5, 200, StatusKind::Fatal},
    };
    // The label names the failing pair, such as 5/3.
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyFileStatus(c.op, c.status), c.want) << c.op << "/" << c.status;
}

}  // namespace
}  // namespace kr::frame
