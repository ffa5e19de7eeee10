// The zoom definition file: its records (a reference record per zoom name, a
// definition record per look-up), read from and written to the record
// manager's 1008-byte records, and the lines the zoom window builds from a
// definition's field lists and a data record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kr::lib {

// Records of the file: key 0 is the first 21 bytes, the record type ("0" a
// reference, "1" a definition) and a 20-character name.
inline constexpr int ZoomRecordLength = 1008;
inline constexpr int ZoomNameLength = 20;
inline constexpr int ZoomTitleLength = 40;
inline constexpr int ZoomFileNameLength = 12;
inline constexpr int ZoomMaxLines = 20;
// Where the heading and the field lists of a definition record start (from 1).
inline constexpr int ZoomTextStart = 112;

// Where the window stands: its top row and left column, its width with the
// frame, and the number of list lines.
struct ZoomGeometry {
    int top = 0;
    int left = 0;
    int width = 0;
    int lines = 0;
    bool operator==(const ZoomGeometry&) const = default;
};

// Field types of a field list.
namespace zoomtype {
inline constexpr int Text = 0;
inline constexpr int Integer = 1;      // 1 byte unsigned, 2 signed, 4 signed
inline constexpr int Floating = 9;     // 4 a single, 8 a double (stored form)
inline constexpr int NumericText = 80;
inline constexpr int Literal = 99;     // the picture itself
inline constexpr int Position = 100;   // the record's 4-byte position
inline constexpr int EndOfList = 255;
}  // namespace zoomtype

// Separators after a field (flag bits 1-2).
namespace zoomseparator {
inline constexpr int Single = 0;  // " │ "
inline constexpr int Double = 1;  // " ║ "
inline constexpr int Blank = 2;   // " "
inline constexpr int None = 3;
}  // namespace zoomseparator

// One entry of a field list.
struct ZoomFieldEntry {
    int type = zoomtype::Text;
    int position = 1;  // in the data record, from 1
    int length = 0;    // bytes
    bool keepTrailingBlanks = false;  // flag bit 0
    int separator = zoomseparator::Single;
    std::string picture;
    bool operator==(const ZoomFieldEntry&) const = default;
};
using ZoomFieldList = std::vector<ZoomFieldEntry>;

struct ZoomReference {
    std::string name;        // the zoom name programs pass
    std::string definition;  // the definition record to use
    ZoomGeometry geometry;
    std::string title;       // empty: the definition's
    bool operator==(const ZoomReference&) const = default;
};

struct ZoomDefinition {
    std::string name;
    std::string title;
    ZoomGeometry geometry;  // used when the window is opened directly
    std::string dataFile;   // located by the data-file location rule
    int keyNumber = 0;
    bool restrictByScanning = false;  // flag bit 0
    bool upperCaseSearch = false;     // flag bit 1
    std::string heading;
    ZoomFieldList display;
    ZoomFieldList returned;
    ZoomFieldList restriction;
    bool operator==(const ZoomDefinition&) const = default;
};

// The key of a record: the type character and the name cut or padded to 20.
std::string ZoomRecordKey(char type, std::string_view name);

// Reading a record. Each returns an empty text when the record is sound, or
// a message saying what is wrong with it (a record too short for its fields,
// the wrong record type, field lists that run past the record's end, a field
// entry cut short, a number field of a length it cannot have). Names, titles
// and the file name lose their trailing blanks.
std::string ReadZoomReference(std::string_view record, ZoomReference& out);
std::string ReadZoomDefinition(std::string_view record, ZoomDefinition& out);
// A field list: entries until type 255 or the end of `bytes`.
std::string ReadZoomFieldList(std::string_view bytes, ZoomFieldList& out);

// Writing a record of ZoomRecordLength bytes. An empty text and `record`
// filled, or a message (a name or title too long, a list that does not fit
// the record, a picture over 255 characters, a field the reader would
// refuse).
std::string WriteZoomReference(const ZoomReference& in, std::string& record);
std::string WriteZoomDefinition(const ZoomDefinition& in, std::string& record);

// Whether the window fits the screen: 1 to 20 lines, the frame with its
// heading, rule and legend line on rows 1-25, at least 7 columns wide within
// columns 1-80. An empty text when it fits, else the reason.
std::string CheckZoomGeometry(const ZoomGeometry& geometry);

// Whether every field of the list lies inside records of `recordLength`
// bytes. An empty text, or the first field that reaches past the end.
std::string CheckZoomFieldsFit(const ZoomFieldList& fields, int recordLength);

// The line a field list builds from a data record and the record's 4-byte
// position: each field's text and its separator, the separator after the
// last field removed. Bytes a field names past the record's end read as
// blanks (zero bytes for the binary types).
std::string BuildZoomLine(const ZoomFieldList& fields, std::string_view record, std::string_view position);

// The text of one text field through its picture: each "#" takes the next
// character of the value, every other character is copied; without
// `keepTrailingBlanks` the value's trailing blanks go first and the text ends
// where the value's characters are used up. The result is as long as the
// picture; an empty picture gives the value as it is.
std::string PictureText(std::string_view value, std::string_view picture, bool keepTrailingBlanks);

}  // namespace kr::lib
