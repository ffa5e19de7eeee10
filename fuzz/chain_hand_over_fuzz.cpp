// Fuzz target: the chain hand-over a program reads at its start: the image
// (marker, version, size, checksum, sections), then the sections as their
// layers read them: the CommonBlock in both forms, the DOS layer's current
// directories and the plain files' table. The input is read both as a whole
// image and as the section bytes of an image made sound around them, so the
// readers behind the checksum are reached too.
#include "frame/common_block_codec.h"
#include "platform/runtime/dos/chain_image.h"
#include "platform/runtime/dos/dos_file_system.h"
#include "platform/runtime/dos/plain_files.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void readSections(const kr::rt::ChainImage& image) {
    for (const std::string& name : image.names()) {
        const std::string& bytes = *image.find(name);
        kr::frame::CommonBlock shortBlock, longBlock;
        kr::frame::DecodeCommonBlock(bytes, kr::frame::BlockForm::Short, shortBlock);
        kr::frame::DecodeCommonBlock(bytes, kr::frame::BlockForm::Long, longBlock);
        std::string error;
        kr::rt::DosFileSystem fs;
        fs.importState(bytes, error);
        kr::rt::PlainFileTable files(fs);
        files.importState(bytes, error);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kr::rt::ChainImage image;
    std::string error;
    if (kr::rt::ChainImage::parse(bytes, image, error)) readSections(image);
    kr::rt::ChainImage made;
    made.put("section", std::string(bytes));
    kr::rt::ChainImage back;
    if (kr::rt::ChainImage::parse(made.serialise(), back, error)) readSections(back);
    return 0;
}
