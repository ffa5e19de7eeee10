// Test ground of the posting passes: a company directory under drive C of a
// scratch directory, its files made from the installation's templates and
// loaded from record lists, the shared files opened on their slots as the
// menu leaves them, and the records of a file read back in key-0 order.
#pragma once

#include "frame/program.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/values/mbf.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kr::posting::testing {

inline std::string templateText(const std::string& sourceDir, const std::string& name) {
    std::ifstream in(sourceDir + "/install/templates/" + name + ".tpl");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates `name` in host directory `dir` from its template and inserts the
// records; false on any refusal.
inline bool makeFile(const std::string& sourceDir, const std::filesystem::path& dir, const std::string& name,
                     const std::vector<std::string>& records) {
    if (recman::createFromTemplate(dir.string(), name, templateText(sourceDir, name)) != 0) return false;
    std::string path = (dir / name).string() + std::string(1, '\0');
    std::string data;
    if (recman::call(recman::kOpOpen, path, 0, data, 120) != 0) return false;
    std::string key(30, ' ');
    if (recman::call(recman::kOpBeginTransaction, key, 0, data, 120) != 0) return false;
    for (const std::string& r : records) {
        data = r;
        key = std::string(30, ' ');
        if (recman::call(recman::kOpInsert, key, 0, data, 120) != 0) return false;
    }
    key = std::string(30, ' ');
    if (recman::call(recman::kOpEndTransaction, key, 0, data, 120) != 0) return false;
    recman::call(recman::kOpClose, key, 0, data, 120);
    return true;
}

// Every record of `name` in key-0 order.
inline std::vector<std::string> readFile(const std::filesystem::path& dir, const std::string& name) {
    std::vector<std::string> out;
    std::string path = (dir / name).string() + std::string(1, '\0');
    std::string data;
    if (recman::call(recman::kOpOpen, path, 0, data, 121) != 0) return out;
    std::string key(30, ' ');
    data = std::string(400, ' ');
    int status = recman::call(recman::kOpGetFirst, key, 0, data, 121);
    while (status == 0) {
        out.push_back(data);
        status = recman::call(recman::kOpGetNext, key, 0, data, 121);
    }
    key = std::string(30, ' ');
    recman::call(recman::kOpClose, key, 0, data, 121);
    return out;
}

inline std::string text(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

inline std::string transaction(const std::string& doc, const std::string& mmddyy, const std::string& type,
                               const std::string& description, const std::string& account, double amount) {
    return text(doc, 6) + text(mmddyy, 6) + text(type, 2) + text(description, 30) + text(account, 8) +
           rt::encodeMbfDouble(amount);
}

inline std::string interfaceRecord(int documentLength, const std::string& doc, const std::string& mmddyy,
                                   const std::string& account, const std::string& description, double amount) {
    return text(text(doc, static_cast<std::size_t>(documentLength)) + text(mmddyy, 6) + text(account, 8) +
                    text(description, 30) + rt::encodeMbfDouble(amount),
                60);
}

// Opens `name` of the company directory (DOS "C:\DEMO") on `slot` as the
// menu leaves its shared files.
inline bool openOnSlot(frame::Program& p, const std::filesystem::path& companyHost, int slot, const std::string& name) {
    frame::CommonBlock& b = p.block();
    const auto f = static_cast<std::size_t>(slot);
    std::string path = (companyHost / name).string() + std::string(1, '\0');
    std::string data;
    if (recman::call(recman::kOpOpen, path, 0, data, slot) != 0) return false;
    std::string key(64, ' ');
    data = std::string(400, ' ');
    if (recman::call(recman::kOpStat, key, 0, data, slot) != 0) return false;
    b.FileName[f] = name;
    b.FileDirectory[f] = "C:\\DEMO";
    b.FileState[f] = frame::RecordFileOpen;
    b.RecordLength[f] = static_cast<unsigned char>(data[0]) | (static_cast<unsigned char>(data[1]) << 8);
    b.BufferLength[f] = b.RecordLength[f];
    b.RecordBuffer[f] = std::string(static_cast<std::size_t>(b.RecordLength[f]), ' ');
    return true;
}

}  // namespace kr::posting::testing
