// Reads of the zoom window's data file within its restriction.
#include "lib/zoom_list_reader.h"

#include "platform/recman/operations.h"
#include "platform/recman/status_codes.h"

namespace kr::lib {
namespace {

// The key buffer: long enough for any key, the restriction's fill included.
constexpr std::size_t KeyBufferLength = 255;
// What follows a restriction value in the key that finds the range's ends.
constexpr std::size_t RangeFill = 65;

}  // namespace

ZoomListReader::ZoomListReader(RecordManager recordManager, int fileNumber, const ZoomDefinition& definition,
                               std::string restriction)
    : rm_(std::move(recordManager)), file_(fileNumber), def_(definition), restriction_(std::move(restriction)) {}

bool ZoomListReader::inRestriction(const std::string& record) const {
    if (restriction_.empty()) return true;
    const std::string line = BuildZoomLine(def_.restriction, record, "");
    return line.compare(0, restriction_.size(), restriction_) == 0;
}

std::optional<ZoomRecord> ZoomListReader::get(int op, std::string keyText) {
    std::string key = std::move(keyText);
    if (key.size() < KeyBufferLength) key.resize(KeyBufferLength, ' ');
    std::string data;
    lastStatus_ = rm_(op, key, def_.keyNumber, data, file_);
    if (lastStatus_ != recman::kStatusOk) {
        if (lastStatus_ != recman::kStatusKeyNotFound && lastStatus_ != recman::kStatusEndOfFile && failed_ == 0)
            failed_ = lastStatus_;
        return std::nullopt;
    }
    std::string positionKey(KeyBufferLength, ' ');
    std::string position(4, '\0');
    if (const int s = rm_(recman::kOpGetPosition, positionKey, def_.keyNumber, position, file_); s != recman::kStatusOk) {
        if (failed_ == 0) failed_ = s;
        return std::nullopt;
    }
    return ZoomRecord{std::move(data), position.substr(0, 4)};
}

std::optional<ZoomRecord> ZoomListReader::direct(std::string_view position) {
    std::string key(KeyBufferLength, ' ');
    std::string data(position);
    lastStatus_ = rm_(recman::kOpGetDirect, key, def_.keyNumber, data, file_);
    if (lastStatus_ == recman::kStatusOk) return ZoomRecord{std::move(data), std::string(position)};
    // A record deleted since it was listed is only not there; anything else
    // is a failure of the record manager.
    if (!recordGone(lastStatus_) && failed_ == 0) failed_ = lastStatus_;
    return std::nullopt;
}

bool ZoomListReader::recordGone(int status) {
    return status == recman::kStatusNoRecordAtPosition || status == recman::kStatusKeyNotFound ||
           status == recman::kStatusInvalidPositioning;
}

std::optional<ZoomRecord> ZoomListReader::step(int op) { return get(op, {}); }

// A record found at an end of the list or by a search, kept to the
// restriction: by key range the first record outside it ends the list; by
// scanning the reading goes on in the same direction until one fits.
std::optional<ZoomRecord> ZoomListReader::accept(std::optional<ZoomRecord> found, int nextOp) {
    if (restriction_.empty() || !found) return found;
    if (!def_.restrictByScanning) return inRestriction(found->data) ? found : std::nullopt;
    while (found && !inRestriction(found->data)) found = step(nextOp);
    return found;
}

std::optional<ZoomRecord> ZoomListReader::first() {
    if (!restriction_.empty() && !def_.restrictByScanning)
        return accept(get(recman::kOpGetGreaterOrEqual, restriction_ + std::string(RangeFill, '\0')),
                      recman::kOpGetNext);
    return accept(step(recman::kOpGetFirst), recman::kOpGetNext);
}

std::optional<ZoomRecord> ZoomListReader::last() {
    if (!restriction_.empty() && !def_.restrictByScanning)
        return accept(get(recman::kOpGetLessOrEqual, restriction_ + std::string(RangeFill, '\xFF')),
                      recman::kOpGetPrevious);
    return accept(step(recman::kOpGetLast), recman::kOpGetPrevious);
}

std::optional<ZoomRecord> ZoomListReader::greaterOrEqual(std::string_view keyText) {
    std::string key(keyText.substr(0, std::min(keyText.size(), RangeFill)));
    key.resize(RangeFill, ' ');
    return accept(get(recman::kOpGetGreaterOrEqual, key), recman::kOpGetNext);
}

std::optional<ZoomRecord> ZoomListReader::after(std::string_view position) {
    if (!direct(position)) return std::nullopt;
    return accept(step(recman::kOpGetNext), recman::kOpGetNext);
}

std::optional<ZoomRecord> ZoomListReader::before(std::string_view position) {
    if (!direct(position)) return std::nullopt;
    return accept(step(recman::kOpGetPrevious), recman::kOpGetPrevious);
}

std::optional<ZoomRecord> ZoomListReader::reread(std::string_view position) { return direct(position); }

}  // namespace kr::lib
