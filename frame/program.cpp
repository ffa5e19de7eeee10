// The program object: its name and block form, its title, and the run-time
// error trap around the program's steps.
#include "frame/program.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kr::frame {
namespace {

// The eight report-side programs declare the block with the hand-over.
constexpr std::array<std::string_view, 8> LongFormPrograms = {
    "KRDSTRPT", "KRRPTMNT", "KRCSHBLD", "KRTRNENT", "KRMLTLST", "KRRECENT", "KRRECRPT", "KRCSHBAL"};

BlockForm formOf(std::string_view name) {
    return std::find(LongFormPrograms.begin(), LongFormPrograms.end(), name) != LongFormPrograms.end()
               ? BlockForm::Long
               : BlockForm::Short;
}

}  // namespace

Program::Program(std::string name, BlockForm form, bool entry)
    : name_(std::move(name)), form_(form), entry_(entry) {
    InstallDefaultHooks();
}

Program::Program(std::string name, BlockForm form) : Program(name, form, name == "KRMENU") {}

Program::Program(std::string name) : Program(name, formOf(name)) {}

const std::string& Program::ProgramTitle() const {
    return form_ == BlockForm::Long ? block_.HandOver.ProgramTitle : ownTitle_;
}

void Program::SetProgramTitle(std::string title) {
    (form_ == BlockForm::Long ? block_.HandOver.ProgramTitle : ownTitle_) = std::move(title);
}

void Program::TrapRuntimeError(const RuntimeError& error, std::string_view place) {
    const std::string where = error.place().empty() ? std::string(place) : error.place();
    const std::string key = ShowRuntimeErrorWindow(error.number(), where, error.what());
    if (key != block_.KeyEnter) ExitAndChain();
}

void Program::RestoreAfterErrorWindow() {
    RedrawScreenTitle();
    ShowStatusLine(1, Message);
}

int Program::run(const std::function<void()>& body) {
    StartProgram();
    try {
        body();
    } catch (const RuntimeError& error) {
        // Not inside a marked step, so there is nothing to repeat.
        ShowRuntimeErrorWindow(error.number(), error.place(), error.what());
        ExitAndChain();
    }
    return 0;
}

}  // namespace kr::frame
