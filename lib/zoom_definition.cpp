// The records of the zoom definition file and the lines built from them.
#include "lib/zoom_definition.h"

#include "lib/format_by_mask.h"
#include "platform/runtime/values/mbf.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace kr::lib {
namespace {

// Positions in a record, from 1, as the file's layout gives them.
namespace at {
// Converts zoom records between their fixed byte layout and structures, and builds text lines from
// a data record through a field list. ReadZoomDefinition cuts the area behind the fixed fields
// into a heading and three encoded lists for ReadZoomFieldList; WriteZoomDefinition produces the
// same layout through writeList, so a change to one side needs the same change on the other.
// BuildZoomLine then applies a decoded list to a record. Errors come back as text, and an empty
// string means success. Writers leave the record untouched on error, while readers may leave their
// output partly filled.
constexpr int Name = 2;
constexpr int ReferenceDefinition = 22;
constexpr int DefinitionTitle = 42;
constexpr int Geometry = 82;
constexpr int ReferenceTitle = 86;
// Shares position 86 with ReferenceTitle; the type character at position 1 tells which of the two
// the bytes hold.
constexpr int DataFile = 86;
constexpr int KeyNumber = 98;
constexpr int Flags = 100;
constexpr int Lengths = 102;  // four 16-bit lengths: heading, display, return, restriction
}  // namespace at

constexpr int ReferenceMinimum = at::ReferenceTitle + ZoomTitleLength - 1;  // 125
// A definition needs only the bytes before its text area: with four zero lengths, a record of
// exactly 111 bytes can be read.
constexpr int DefinitionMinimum = ZoomTextStart - 1;                        // 111
// Bytes of an entry before its picture: type, two bytes skipped on reading, 16-bit position,
// length, picture length and flags.
constexpr int EntryHeader = 8;

// Goes through an unsigned type so that bytes from 128 up do not turn negative. The position is
// not checked, so callers test the record's size first.
std::uint8_t byteAt(std::string_view s, int position) { return static_cast<std::uint8_t>(s[static_cast<std::size_t>(position - 1)]); }

// The low byte comes first: 0x2C followed by 0x01 gives 300.
int word(std::string_view s, int position) { return byteAt(s, position) | (byteAt(s, position + 1) << 8); }

// A text field of the record without its trailing blanks and zero bytes.
std::string text(std::string_view s, int position, int length) {
    std::string t(s.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(length)));
    while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
    return t;
}

ZoomGeometry geometryAt(std::string_view s) {
    return ZoomGeometry{byteAt(s, at::Geometry), byteAt(s, at::Geometry + 1), byteAt(s, at::Geometry + 2),
                        byteAt(s, at::Geometry + 3)};
}

// Replaces as many bytes as the value has, so the record keeps its length and the blanks behind a
// short value serve as padding. The value's length must have been checked before.
void put(std::string& record, int position, std::string_view value) {
    record.replace(static_cast<std::size_t>(position - 1), value.size(), value);
}
void putByte(std::string& record, int position, int value) {
    record[static_cast<std::size_t>(position - 1)] = static_cast<char>(value & 0xFF);
}
void putWord(std::string& record, int position, int value) {
    putByte(record, position, value);
    putByte(record, position + 1, value >> 8);
}

std::string checkText(std::string_view what, std::string_view value, int length) {
    if (static_cast<int>(value.size()) <= length) return {};
    return std::string(what) + " \"" + std::string(value) + "\" is longer than " + std::to_string(length) +
           " characters";
}

std::string checkGeometryBytes(const ZoomGeometry& g) {
    for (int v : {g.top, g.left, g.width, g.lines})
        if (v < 0 || v > 255) return "a window value of " + std::to_string(v) + " does not fit in one byte";
    return {};
}

// What a field entry holds that no reader can use.
std::string checkEntry(const ZoomFieldEntry& e) {
    // Literal and position entries take nothing from the data record, so their position and length
    // are not checked.
    const bool usesRecord = e.type == zoomtype::Text || e.type == zoomtype::Integer ||
                            e.type == zoomtype::Floating || e.type == zoomtype::NumericText;
    if (usesRecord && e.position < 1) return "a field position must be 1 or more";
    if (usesRecord && e.length < 1) return "a field length must be 1 or more";
    if (e.type == zoomtype::Integer && e.length != 1 && e.length != 2 && e.length != 4)
        return "a binary integer field is 1, 2 or 4 bytes long, not " + std::to_string(e.length);
    if (e.type == zoomtype::Floating && e.length != 4 && e.length != 8)
        return "a floating field is 4 or 8 bytes long, not " + std::to_string(e.length);
    return {};
}

std::string listError(std::string_view list, const std::string& error) {
    return error.empty() ? error : std::string(list) + ": " + error;
}

// Encodes the entries one after another and reports the first bad one by its number from 1. On an
// error, out may already hold the entries before it, so the caller must discard it.
std::string writeList(const ZoomFieldList& fields, std::string& out) {
    int n = 0;
    for (const ZoomFieldEntry& e : fields) {
        ++n;
        const std::string where = "field " + std::to_string(n) + ": ";
        if (e.type < 0 || e.type > 254) return where + "type " + std::to_string(e.type) + " is not a field type";
        if (std::string error = checkEntry(e); !error.empty()) return where + error;
        if (e.position > 65535) return where + "the position does not fit in 16 bits";
        if (e.length > 255) return where + "a field is at most 255 bytes long";
        if (e.picture.size() > 255) return where + "a picture is at most 255 characters long";
        if (e.separator < 0 || e.separator > 3) return where + "the separator must be 0 to 3";
        out += static_cast<char>(e.type);
        // Fills the two bytes that ReadZoomFieldList skips.
        out += std::string(2, '\0');
        out += static_cast<char>(e.position & 0xFF);
        out += static_cast<char>(e.position >> 8);
        out += static_cast<char>(e.length);
        out += static_cast<char>(e.picture.size());
        // Bit 0 keeps trailing blanks, and bits 1 and 2 hold the separator: keeping blanks with
        // separator 2 gives 1 | 4 = 5, which reading splits back into 1 and 2.
        out += static_cast<char>((e.keepTrailingBlanks ? 1 : 0) | (e.separator << 1));
        out += e.picture;
    }
    // Written even for an empty list, which therefore takes one byte of the record.
    out += static_cast<char>(zoomtype::EndOfList);
    return {};
}

// The bytes a field names, blanks (or zero bytes) standing for what lies
// past the record's end.
std::string fieldBytes(std::string_view record, const ZoomFieldEntry& e, char filler) {
    // Starts from filler alone and copies over it what the record has. A 10-byte field at position
    // 76 of an 80-byte record gets five real bytes and five fillers.
    std::string out(static_cast<std::size_t>(e.length), filler);
    const int start = e.position - 1;
    for (int i = 0; i < e.length; ++i) {
        const int p = start + i;
        if (p >= 0 && p < static_cast<int>(record.size())) out[static_cast<std::size_t>(i)] = record[static_cast<std::size_t>(p)];
    }
    return out;
}

// One byte counts as unsigned, two and four as signed, low byte first: 0xFF gives 255, but 0xFF
// 0xFF gives -1. Sizes other than 1 and 2 read four bytes, so the length must have passed
// checkEntry.
double integerValue(std::string_view bytes) {
    const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])); };
    if (bytes.size() == 1) return b(0);
    if (bytes.size() == 2) return static_cast<std::int16_t>(static_cast<std::uint16_t>(b(0) | (b(1) << 8)));
    return static_cast<std::int32_t>(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
}

// The number at the start of a numeric text, after everything but
// " +-.0123456789" has gone; blanks are skipped as the run time's number
// reading skips them.
double numericTextValue(std::string_view bytes) {
    // "1,234.50" is kept as "1234.50" and gives 1234.5. A sign in the middle stays but ends the
    // number, so "12-5" gives 12. Letters go too, so an exponent is not recognised.
    std::string kept;
    for (char c : bytes)
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') kept += c;
    return kept.empty() ? 0.0 : std::strtod(kept.c_str(), nullptr);
}

// Text kinds are filled up with blanks and binary kinds with zero bytes, so the missing high bytes
// of an integer cut off by the record's end count as zero.
std::string fieldText(const ZoomFieldEntry& e, std::string_view record, std::string_view position) {
    switch (e.type) {
    case zoomtype::Text:
        return PictureText(fieldBytes(record, e, ' '), e.picture, e.keepTrailingBlanks);
    case zoomtype::Integer:
        return FormatByMask(integerValue(fieldBytes(record, e, '\0')), e.picture);
    case zoomtype::Floating: {
        const std::string bytes = fieldBytes(record, e, '\0');
        return FormatByMask(e.length == 4 ? rt::decodeMbfSingle(bytes) : rt::decodeMbfDouble(bytes), e.picture);
    }
    case zoomtype::NumericText:
        return FormatByMask(numericTextValue(fieldBytes(record, e, ' ')), e.picture);
    case zoomtype::Literal:
        // For a literal, the picture itself is the text to show.
        return e.picture;
    case zoomtype::Position:
        return std::string(position.substr(0, 4));
    // An unknown type shows nothing, but BuildZoomLine still adds the entry's separator.
    default:
        return {};
    }
}

std::string_view separatorText(int separator) {
    switch (separator) {
    case zoomseparator::Single: return " \xB3 ";
    case zoomseparator::Double: return " \xBA ";
    case zoomseparator::Blank: return " ";
    default: return "";
    }
}

}  // namespace

// The writers put this same string at position 1 of a record, so a key built here agrees byte for
// byte with the start of the stored record. A longer name is cut and a shorter one filled with
// blanks.
std::string ZoomRecordKey(char type, std::string_view name) {
    std::string key(1, type);
    key += name.substr(0, std::min<std::size_t>(name.size(), ZoomNameLength));
    key.resize(1 + ZoomNameLength, ' ');
    return key;
}

std::string ReadZoomReference(std::string_view record, ZoomReference& out) {
    // Must come first, because the field readers below index the record without checking.
    if (static_cast<int>(record.size()) < ReferenceMinimum)
        return "a reference record of " + std::to_string(record.size()) + " bytes is shorter than the " +
               std::to_string(ReferenceMinimum) + " its fields take";
    if (record[0] != '0') return "the record is not a reference record (type \"0\")";
    out.name = text(record, at::Name, ZoomNameLength);
    out.definition = text(record, at::ReferenceDefinition, ZoomNameLength);
    out.geometry = geometryAt(record);
    out.title = text(record, at::ReferenceTitle, ZoomTitleLength);
    if (out.definition.empty()) return "the reference record names no definition";
    return {};
}

std::string ReadZoomFieldList(std::string_view bytes, ZoomFieldList& out) {
    out.clear();
    std::size_t i = 0;
    // The list ends at its end mark or when the bytes run out, so a list of length zero reads as
    // empty; bytes behind the mark are ignored.
    while (i < bytes.size() && static_cast<std::uint8_t>(bytes[i]) != zoomtype::EndOfList) {
        const std::string where = "field " + std::to_string(out.size() + 1) + ": ";
        // Since i is below the size here, the unsigned subtraction cannot wrap round.
        if (bytes.size() - i < EntryHeader) return where + "the list ends inside the field's entry";
        const std::string_view h = bytes.substr(i, EntryHeader);
        ZoomFieldEntry e;
        e.type = static_cast<std::uint8_t>(h[0]);
        e.position = static_cast<std::uint8_t>(h[3]) | (static_cast<std::uint8_t>(h[4]) << 8);
        e.length = static_cast<std::uint8_t>(h[5]);
        const std::size_t pictureLength = static_cast<std::uint8_t>(h[6]);
        const int flags = static_cast<std::uint8_t>(h[7]);
        e.keepTrailingBlanks = (flags & 1) != 0;
        e.separator = (flags >> 1) & 3;
        // Compares against what is left behind the header, so a picture length that is too large
        // is reported instead of yielding a shortened picture.
        if (bytes.size() - i - EntryHeader < pictureLength)
            return where + "the picture of " + std::to_string(pictureLength) + " characters runs past the list's end";
        e.picture = std::string(bytes.substr(i + EntryHeader, pictureLength));
        if (std::string error = checkEntry(e); !error.empty()) return where + error;
        out.push_back(std::move(e));
        // An entry with a three-character picture takes 8 + 3 = 11 bytes, and the next one starts
        // right behind it.
        i += EntryHeader + pictureLength;
    }
    return {};
}

std::string ReadZoomDefinition(std::string_view record, ZoomDefinition& out) {
    if (static_cast<int>(record.size()) < DefinitionMinimum)
        return "a definition record of " + std::to_string(record.size()) + " bytes is shorter than the " +
               std::to_string(DefinitionMinimum) + " its fields take";
    if (record[0] != '1') return "the record is not a definition record (type \"1\")";
    out.name = text(record, at::Name, ZoomNameLength);
    out.title = text(record, at::DefinitionTitle, ZoomTitleLength);
    out.geometry = geometryAt(record);
    out.dataFile = text(record, at::DataFile, ZoomFileNameLength);
    out.keyNumber = byteAt(record, at::KeyNumber);
    const int flags = byteAt(record, at::Flags);
    out.restrictByScanning = (flags & 1) != 0;
    out.upperCaseSearch = (flags & 2) != 0;

    const int lengths[4] = {word(record, at::Lengths), word(record, at::Lengths + 2), word(record, at::Lengths + 4),
                            word(record, at::Lengths + 6)};
    const int total = lengths[0] + lengths[1] + lengths[2] + lengths[3];
    // A 300-byte record leaves 300 - 111 = 189 bytes for the heading and the lists. The four
    // lengths must fit in that before anything is cut out.
    const int room = static_cast<int>(record.size()) - DefinitionMinimum;
    if (total > room)
        return "the heading and field lists take " + std::to_string(total) + " bytes, the record holds " +
               std::to_string(room) + " after position " + std::to_string(DefinitionMinimum);
    std::size_t p = ZoomTextStart - 1;
    // Hands out the next part and moves p on, so the calls must keep the stored order: heading,
    // display, return, restriction.
    const auto next = [&](int length) {
        const std::string_view part = record.substr(p, static_cast<std::size_t>(length));
        p += static_cast<std::size_t>(length);
        return part;
    };
    out.heading = std::string(next(lengths[0]));
    if (std::string e = listError("display list", ReadZoomFieldList(next(lengths[1]), out.display)); !e.empty()) return e;
    if (std::string e = listError("return list", ReadZoomFieldList(next(lengths[2]), out.returned)); !e.empty()) return e;
    if (std::string e = listError("restriction list", ReadZoomFieldList(next(lengths[3]), out.restriction)); !e.empty())
        return e;
    return {};
}

std::string WriteZoomReference(const ZoomReference& in, std::string& record) {
    // The checks are all evaluated before the loop, which returns the first message that is not
    // empty; the record has not been touched at that point.
    for (const std::string& e : {checkText("the zoom name", in.name, ZoomNameLength),
                                 checkText("the definition name", in.definition, ZoomNameLength),
                                 checkText("the title", in.title, ZoomTitleLength), checkGeometryBytes(in.geometry)})
        if (!e.empty()) return e;
    if (in.definition.empty()) return "the reference names no definition";
    record.assign(ZoomRecordLength, ' ');
    put(record, 1, ZoomRecordKey('0', in.name));
    put(record, at::ReferenceDefinition, in.definition);
    putByte(record, at::Geometry, in.geometry.top);
    putByte(record, at::Geometry + 1, in.geometry.left);
    putByte(record, at::Geometry + 2, in.geometry.width);
    putByte(record, at::Geometry + 3, in.geometry.lines);
    put(record, at::ReferenceTitle, in.title);
    return {};
}

std::string WriteZoomDefinition(const ZoomDefinition& in, std::string& record) {
    for (const std::string& e : {checkText("the definition name", in.name, ZoomNameLength),
                                 checkText("the title", in.title, ZoomTitleLength),
                                 checkText("the data file name", in.dataFile, ZoomFileNameLength),
                                 checkGeometryBytes(in.geometry)})
        if (!e.empty()) return e;
    if (in.keyNumber < 0 || in.keyNumber > 255) return "the key number must be 0 to 255";
    // The lists are encoded into strings of their own first, because their sizes decide whether
    // the record has room and go into its length fields.
    std::string lists[3];
    if (std::string e = listError("display list", writeList(in.display, lists[0])); !e.empty()) return e;
    if (std::string e = listError("return list", writeList(in.returned, lists[1])); !e.empty()) return e;
    if (std::string e = listError("restriction list", writeList(in.restriction, lists[2])); !e.empty()) return e;
    const std::size_t total = in.heading.size() + lists[0].size() + lists[1].size() + lists[2].size();
    const std::size_t room = ZoomRecordLength - DefinitionMinimum;
    if (total > room)
        return "the heading and field lists take " + std::to_string(total) + " bytes; a record holds " +
               std::to_string(room);
    // Starts from blanks, so short text fields come out padded and the positions not set below,
    // such as 99, 110 and 111, hold blanks.
    record.assign(ZoomRecordLength, ' ');
    put(record, 1, ZoomRecordKey('1', in.name));
    put(record, at::DefinitionTitle, in.title);
    putByte(record, at::Geometry, in.geometry.top);
    putByte(record, at::Geometry + 1, in.geometry.left);
    putByte(record, at::Geometry + 2, in.geometry.width);
    putByte(record, at::Geometry + 3, in.geometry.lines);
    put(record, at::DataFile, in.dataFile);
    putByte(record, at::KeyNumber, in.keyNumber);
    // Bit 0 and bit 1 are the ones ReadZoomDefinition tests.
    putByte(record, at::Flags, (in.restrictByScanning ? 1 : 0) | (in.upperCaseSearch ? 2 : 0));
    putWord(record, at::Lengths, static_cast<int>(in.heading.size()));
    putWord(record, at::Lengths + 2, static_cast<int>(lists[0].size()));
    putWord(record, at::Lengths + 4, static_cast<int>(lists[1].size()));
    putWord(record, at::Lengths + 6, static_cast<int>(lists[2].size()));
    // The parts are joined in the order of the length words, which is how reading finds where each
    // begins. The room check above keeps them within the record's length.
    put(record, ZoomTextStart, in.heading + lists[0] + lists[1] + lists[2]);
    return {};
}

std::string CheckZoomGeometry(const ZoomGeometry& g) {
    const std::string where = "the window at row " + std::to_string(g.top) + ", column " + std::to_string(g.left) +
                              ", " + std::to_string(g.width) + " wide with " + std::to_string(g.lines) + " lines";
    if (g.lines < 1 || g.lines > ZoomMaxLines) return where + ": a window has 1 to 20 lines";
    // The window takes five rows beyond top + lines: with 10 lines, the lowest possible top is row
    // 10, as 10 + 10 + 5 = 25.
    if (g.top < 1 || g.top + g.lines + 5 > 25) return where + ": it does not fit on rows 1 to 25";
    if (g.width < 7) return where + ": a window is at least 7 columns wide";
    // The last column is left + width - 1, so a window 40 wide may start at column 41, ending at
    // 80, but not at 42.
    if (g.left < 1 || g.left + g.width - 1 > 80) return where + ": it does not fit on columns 1 to 80";
    return {};
}

// The number in the message counts literal and position entries too, so it is the entry's place in
// the list. A field at position 10 with length 5 ends at 14 and needs a record of at least that
// length.
std::string CheckZoomFieldsFit(const ZoomFieldList& fields, int recordLength) {
    int n = 0;
    for (const ZoomFieldEntry& e : fields) {
        ++n;
        const bool usesRecord = e.type == zoomtype::Text || e.type == zoomtype::Integer ||
                                e.type == zoomtype::Floating || e.type == zoomtype::NumericText;
        if (usesRecord && e.position + e.length - 1 > recordLength)
            return "field " + std::to_string(n) + " (positions " + std::to_string(e.position) + "-" +
                   std::to_string(e.position + e.length - 1) + ") lies past the end of the " +
                   std::to_string(recordLength) + "-byte record";
    }
    return {};
}

std::string PictureText(std::string_view value, std::string_view picture, bool keepTrailingBlanks) {
    // Without a picture the value is returned whole, trailing blanks included, whatever
    // keepTrailingBlanks says.
    if (picture.empty()) return std::string(value);
    if (!keepTrailingBlanks) {
        const std::size_t end = value.find_last_not_of(' ');
        value = end == std::string_view::npos ? std::string_view() : value.substr(0, end + 1);
    }
    std::string out;
    std::size_t next = 0;
    for (char p : picture) {
        // Stops before a fixed character that would follow the last value character. With
        // "###-####", "1234567" gives "123-4567", while "123" gives "123" and five blanks, without
        // the hyphen. When blanks are kept, the hyphen appears.
        if (!keepTrailingBlanks && next >= value.size()) break;
        if (p == '#') {
            out += next < value.size() ? value[next] : ' ';
            ++next;
        } else {
            out += p;
        }
    }
    // The result is always as wide as the picture, so columns line up; value characters beyond the
    // last "#" have been dropped.
    out.resize(picture.size(), ' ');
    return out;
}

std::string BuildZoomLine(const ZoomFieldList& fields, std::string_view record, std::string_view position) {
    std::string line;
    // Separators are added behind every entry, so the length of the latest one is remembered and
    // taken off the end. It stays 0 for an empty list, and the final resize then cuts nothing.
    std::size_t lastSeparator = 0;
    for (const ZoomFieldEntry& e : fields) {
        line += fieldText(e, record, position);
        const std::string_view separator = separatorText(e.separator);
        line += separator;
        lastSeparator = separator.size();
    }
    line.resize(line.size() - lastSeparator);
    return line;
}

}  // namespace kr::lib
