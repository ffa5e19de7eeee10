// The zoom window's reads of its data file: first, last, next, previous and
// greater-or-equal on the definition's key, kept within the restriction
// value, each record with its position; and the re-read of a listed record by
// its position.
#pragma once

#include "lib/zoom_definition.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kr::lib {

// A record read, with its 4-byte position (Get Position).
struct ZoomRecord {
    std::string data;
    std::string position;
};

class ZoomListReader {
public:
    using RecordManager = std::function<int(int op, std::string& key, int keyNumber, std::string& data, int fileNumber)>;

    // `restriction` empty: every record. Otherwise only records whose line
    // built from the definition's restriction list begins with it: by key
    // range (the file read from the restriction value on) or, when the
    // definition restricts by scanning, by reading past the others.
    ZoomListReader(RecordManager recordManager, int fileNumber, const ZoomDefinition& definition,
                   std::string restriction);

    // Nothing when there is no such record, or when the record manager
    // failed (status() then tells the status).
    std::optional<ZoomRecord> first();
    std::optional<ZoomRecord> last();
    std::optional<ZoomRecord> greaterOrEqual(std::string_view keyText);
    // The record after or before the one at `position`; nothing also when
    // that record is no longer on file.
    std::optional<ZoomRecord> after(std::string_view position);
    std::optional<ZoomRecord> before(std::string_view position);
    // The record at `position` read again; nothing when it is gone (deleted
    // since it was listed) or the record manager failed (status() tells).
    std::optional<ZoomRecord> reread(std::string_view position);

    // Whether a status of a read by position says the record is not there.
    static bool recordGone(int status);

    // The first status other than success, not found and end of file that
    // the record manager answered; 0 while there was none.
    int status() const { return failed_; }
    // The status of the last read.
    int lastStatus() const { return lastStatus_; }

private:
    bool inRestriction(const std::string& record) const;
    std::optional<ZoomRecord> get(int op, std::string keyText);
    std::optional<ZoomRecord> direct(std::string_view position);
    std::optional<ZoomRecord> step(int op);
    std::optional<ZoomRecord> accept(std::optional<ZoomRecord> found, int nextOp);

    RecordManager rm_;
    int file_;
    const ZoomDefinition& def_;
    std::string restriction_;
    int failed_ = 0;
    int lastStatus_ = 0;  // of the last read
};

}  // namespace kr::lib
