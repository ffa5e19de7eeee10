// Writes the seeds of the chain hand-over fuzz target (fuzz/corpus/
// chain_hand_over): the image a program hands on, with a CommonBlock in each
// form, the DOS layer's directories and a plain-files table, and each of
// those sections alone.
//   chain_seed DIR
#include "frame/common_block_codec.h"
#include "platform/runtime/dos/chain_image.h"
#include "platform/runtime/dos/dos_file_system.h"
#include "platform/runtime/dos/plain_files.h"

#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string dir = argv[1];
    kr::frame::CommonBlock block;
    block.SystemCode = "KR";
    block.DataDirectory = "\\SUITE";
    block.ProcessingDate = "03/15/24";
    block.CompanyName = "DEMO COMPANY";
    block.FileName[1] = "KRRECON";
    block.FileDirectory[1] = "C:\\SUITE\\DEMO";
    block.RecordLength[1] = 75;
    kr::rt::DosFileSystem fs;
    fs.setDrive('C', "/nonexistent-kr-drive");
    fs.setCurrentDrive('C');
    kr::rt::PlainFileTable files(fs);
    const std::pair<const char*, std::string> sections[] = {
        {"block.short", kr::frame::EncodeCommonBlock(block, kr::frame::BlockForm::Short)},
        {"block.long", kr::frame::EncodeCommonBlock(block, kr::frame::BlockForm::Long)},
        {"dos.paths", fs.exportState()},
        {"dos.files", files.exportState()},
    };
    kr::rt::ChainImage image;
    for (const auto& [name, bytes] : sections) {
        image.put(name, bytes);
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }
    std::ofstream(dir + "/image", std::ios::binary) << image.serialise();
    return 0;
}
