// Start-up of a program: the installation, the hand-over of the previous
// program (block, plain files, current directory, record-manager handles,
// screen) and the station's communication area.
#include "frame/program.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/screen/screen.h"

#include <cstdio>
#include <cstdlib>

namespace kr::frame {
namespace {

// Chain sections written by the frame and the record manager.
constexpr std::string_view BlockSection = "frame.block";
constexpr std::string_view RecordManagerSection = "recman";

}  // namespace

void Program::Refuse(const std::string& reason) {
    std::fprintf(stderr, "%s: %s\n", name_.c_str(), reason.c_str());
    std::exit(2);
}

void Program::StartProgram() {
    std::string error;
    if (!rt::InstallationSettings::loadFromEnvironment(settings_, error)) Refuse(error);
    if (!rt::dos().configure(settings_, error)) Refuse(error);

    rt::HandOver handOver = rt::takeHandOver();
    if (handOver.status == rt::HandOver::Status::Refused)
        Refuse("the hand-over from the previous program is not valid (" + handOver.error +
               "); start the module from the K/R menu");
    const bool chained = handOver.status == rt::HandOver::Status::Valid;
    if (!chained && !entry_)
        Refuse("this program is started from the K/R menu only, never by hand");

    if (chained) {
        const std::string* blockBytes = handOver.image.find(BlockSection);
        if (blockBytes == nullptr) Refuse("the hand-over carries no shared block; start the module from the K/R menu");
        error = DecodeCommonBlock(*blockBytes, form_, block_);
        if (!error.empty()) Refuse(error + "; start the module from the K/R menu");
        if (!rt::dos().importState(handOver.image, error)) Refuse(error);
        if (const std::string* state = handOver.image.find(RecordManagerSection)) recman::importState(*state);
    }

    // The station's communication area.
    const char* station = std::getenv(rt::kStationVariable);
    if (station == nullptr || *station == '\0')
        Refuse(std::string("no station is named (") + rt::kStationVariable + " is not set)");
    if (!area_.attach(settings_.stationAreaPath(station), error)) Refuse(error);

    if (!rt::screen::start(name_, &error)) Refuse(error);
    // No read is kept open while the station waits for a key, and what the
    // program wrote to its plain files is in them.
    rt::SetBeforeKeyWait([] {
        recman::dropKeptReads();
        rt::dos().files.flushForKeyWait();
    });
    // The installation's pause length, unless the environment sets its own.
    if (std::getenv("KR_PAUSE_US") == nullptr) rt::SetPauseMicrosPerPass(settings_.pausePassMicroseconds());
    const std::string* screenState = chained ? handOver.image.find(rt::screen::ChainSection) : nullptr;
    if (screenState != nullptr) {
        if (!rt::screen::importState(*screenState, &error)) Refuse(error);
    } else if (area_.readByte(rt::area::kNormalForeground) != area_.readByte(rt::area::kNormalBackground)) {
        // A fresh start takes the station's colours (an area not yet filled
        // keeps the run time's defaults).
        rt::Palette palette;
        palette.normalForeground = area_.readByte(rt::area::kNormalForeground);
        palette.normalBackground = area_.readByte(rt::area::kNormalBackground);
        palette.highlightForeground = area_.readByte(rt::area::kHighlightForeground);
        palette.markerForeground = area_.readByte(rt::area::kMarkerForeground);
        palette.attentionForeground = area_.readByte(rt::area::kAttentionForeground);
        palette.currentLineForeground = area_.readByte(rt::area::kCurrentLineForeground);
        rt::SetPalette(palette);
    }

    ReturnProgram = block_.SystemCode + "MENU";
    PrintMode = 1;
}

void Program::PrepareForChain() {
    pendingImage_ = rt::ChainImage();
    pendingImage_.put(BlockSection, EncodeCommonBlock(block_, form_));
    pendingImage_.put(RecordManagerSection, recman::exportState());
    recman::prepareForExec();
    pendingImage_.put(rt::screen::ChainSection, rt::screen::exportState());
    rt::screen::endForChain();
    area_.detach();
}

}  // namespace kr::frame
