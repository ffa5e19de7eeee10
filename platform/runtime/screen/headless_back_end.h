// The headless back end: keys from a key script, one per key wait, and a
// screen log with the 25 rows at every key wait. <Poll KEY> is for the
// non-waiting key check: pollKey hands it over once; a key wait passes over
// it without taking it, and it stays for the next check. <Signal NAME> leaves
// the file NAME.signal in the signal directory (a signal once given stays
// given); <WaitFor NAME> waits for that file, at most the wait timeout.
#pragma once

#include "platform/runtime/screen/back_end.h"
#include "platform/runtime/screen/key_script.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kr::rt {

class HeadlessBackEnd : public ScreenBackEnd {
public:
    struct Settings {
        std::string programName;
        std::string scriptName;  // for messages
        std::vector<ScriptStep> steps;
        std::string logPath;     // empty: no log
        std::string statePath;   // empty: position and wait counter kept only across chains
        std::string signalDirectory;
        int waitTimeoutSeconds = 60;
    };

    explicit HeadlessBackEnd(Settings settings);

    void show(const ScreenModel&) override {}
    Key waitKey(const ScreenModel& model, std::deque<Key>& typeAhead) override;
    void collectTypedKeys(std::deque<Key>&) override {}
    void dropTypedKeys() override {}
    std::optional<Key> pollKey() override;
    void bell() override {}
    void end(bool forChain) override;
    std::string exportState() const override;
    bool importState(std::string_view bytes, std::string& error) override;

private:
    void writeLog(const std::string& text) const;
    void saveStateFile() const;
    void loadStateFile();
    bool validPassedPolls(std::size_t position, const std::vector<std::size_t>& polls) const;
    void giveSignal(const ScriptStep& step) const;
    void awaitSignal(const ScriptStep& step) const;
    [[noreturn]] void stopRun(const std::string& message) const;

    Settings settings_;
    std::size_t position_ = 0;            // the next step no wait or check has reached
    std::vector<std::size_t> passedPolls_;  // <Poll> steps before it that waits passed over, not yet taken
    long waits_ = 0;
};

}  // namespace kr::rt
