// Test fixture for the frame's program object: a headless screen with a key
// script and screen log, a program whose record-manager calls are answered
// by the test, and chaining and ending that come back as exceptions.
#pragma once

#include "frame/program.h"
#include "platform/runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kr::frame::testing {

// Thrown by the chain hook, which must not return to its caller. The type is unrelated to
// RuntimeError, so the handlers in run and runStep let it through to the test.
struct Chained {
    std::string program;
};
struct Ended {
    int exitCode;
};

// The key is copied as it stood on entry, so later changes by the program do not alter the record.
struct RecordedCall {
    int op;
    std::string key;
    int keyNumber;
    int fileNumber;
};

class ProgramTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::filesystem::path logPath;
    std::vector<RecordedCall> calls;
    // Answers each record-manager call: (op, number of earlier calls with that op, data) -> status.
    std::function<int(int op, int nth, std::string& data)> answer = [](int, int, std::string&) { return 0; };

    void SetUp() override {
        // Process id and test name together keep tests that run in parallel processes out of each
        // other's directories.
        dir = std::filesystem::temp_directory_path() /
              ("kr_frame_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left files under the same name, and an old
        // screen log would spoil the counts.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        logPath = dir / "screen.log";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void startScreen(std::string_view script) {
        std::string error;
        // A failed assertion returns from this helper only; the calling test goes on unless it
        // checks for the failure itself.
        ASSERT_TRUE(rt::screen::startHeadless("KRTEST", script, logPath.string(), &error)) << error;
    }

    // The program is built as an entry program, so it may start without a hand-over, and the block
    // values that would otherwise come from one are filled in here. It is held by pointer because
    // Program cannot be copied.
    std::unique_ptr<Program> makeProgram(BlockForm form = BlockForm::Short) {
        auto p = std::make_unique<Program>("KRTEST", form, true);
        CommonBlock& b = p->block();
        b.KeyEnter = "\r";
        b.KeyEscape = "\x1b";
        b.KeyCode[1] = std::string(1, static_cast<char>(128));
        b.NormalForeground = 7;
        b.NormalBackground = 1;
        b.LockRetryLimit = 2;
        b.LockWaitCount = 0;
        b.SystemCode = "KR";
        b.FileDirectory[0] = "C:";
        b.DataDirectory = "\\VELT";
        p->ReturnProgram = "KRMENU";
        p->hooks().chain = [](const std::string& program) { throw Chained{program}; };
        p->hooks().endProcess = [](int code) { throw Ended{code}; };
        // The hook keeps a pointer to the fixture, so the program must not make calls after the
        // fixture is gone.
        p->hooks().recordManager = [this](int op, std::string& key, int keyNumber, std::string& data, int fileNumber) {
            // Earlier calls are counted before this one is added, so the first call of an
            // operation has nth 0: operations 5, 3, 5 are answered with 0, 0, 1.
            int nth = 0;
            for (const auto& c : calls) nth += c.op == op ? 1 : 0;
            calls.push_back({op, key, keyNumber, fileNumber});
            // The call is already recorded here, so it shows in the list even when the answer
            // throws. The answer may fill the data buffer but does not see the key.
            return answer(op, nth, data);
        };
        return p;
    }

    std::vector<int> opsCalled() const {
        std::vector<int> ops;
        for (const auto& c : calls) ops.push_back(c.op);
        return ops;
    }

    std::string screenLog() const {
        // The log is read afresh on each call; a file that cannot be opened gives an empty text.
        std::ifstream in(logPath);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static int count(const std::string& haystack, std::string_view needle) {
        int n = 0;
        // The search moves on by one character, so overlapping matches count: "aa" occurs twice in
        // "aaa".
        for (auto at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
        return n;
    }
};

}  // namespace kr::frame::testing
