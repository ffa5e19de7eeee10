// The zoom window: the definition read, the data file listed within its
// restriction, the keys, the search and the choice.
#include "lib/zoom_window.h"

#include "lib/draw_box.h"
#include "lib/draw_legend.h"
#include "lib/message_box.h"
#include "lib/record_manager_status_text.h"
#include "lib/zoom_definition.h"
#include "lib/zoom_file_name.h"
#include "lib/zoom_help_context.h"
#include "lib/zoom_list_reader.h"
#include "platform/recman/operations.h"
#include "platform/recman/record_manager.h"
#include "platform/recman/status_codes.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/blank_text.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace kr::lib {
namespace {

constexpr int HorizontalLimit = 500;
constexpr std::uint8_t AltZScan = 44;  // the zoom key as the raw key reader gives it
constexpr char RuleCharacter = '\xC4';  // ─
constexpr char SingleSeparator = '\xB3';  // │
constexpr char DoubleSeparator = '\xBA';  // ║

// The screen, byte 502 and the help context while the window is up; all put
// back however the window ends.
class WindowScope {
public:
    explicit WindowScope(rt::CommunicationArea& area)
        : area_(area), help_(GetHelpContext()), popup_(area.readByte(rt::area::kPopupState)) {
        SetHelpContext(ZoomHelpContext);
        area_.writeByte(rt::area::kPopupState, 2);
        screen_ = rt::SaveScreen();
    }
    ~WindowScope() {
        rt::RestoreScreen(screen_);
        area_.writeByte(rt::area::kPopupState, popup_);
        SetHelpContext(help_);
    }
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;

    void restoreScreen() const { rt::RestoreScreen(screen_); }

private:
    rt::CommunicationArea& area_;
    int help_;
    int popup_;
    std::string screen_;
};

// File 45 open through the services; closed when the window is done with it.
class WindowFile {
public:
    explicit WindowFile(const ZoomServices& services) : services_(services) {}
    ~WindowFile() { close(); }
    WindowFile(const WindowFile&) = delete;
    WindowFile& operator=(const WindowFile&) = delete;

    // Opens `name` read-only where the location rule puts it; the status.
    int open(std::string_view name) {
        const FileLocation where = services_.locate(name);
        fullName_ = where.path.empty() ? std::string(name) : where.path + "\\" + std::string(name);
        std::string key = fullName_ + std::string(1, '\0');
        std::string data = where.owner;
        const int status = services_.recordManager(recman::kOpOpen, key, recman::kOpenReadOnly, data, ZoomFileNumber);
        open_ = status == recman::kStatusOk;
        return status;
    }
    void close() {
        if (!open_) return;
        std::string key(1, '\0');
        std::string data;
        services_.recordManager(recman::kOpClose, key, 0, data, ZoomFileNumber);
        open_ = false;
    }
    int call(int op, std::string& key, int keyNumber, std::string& data) {
        return services_.recordManager(op, key, keyNumber, data, ZoomFileNumber);
    }
    const std::string& fullName() const { return fullName_; }

private:
    const ZoomServices& services_;
    std::string fullName_;
    bool open_ = false;
};

// The options of the call.
struct ZoomOptions {
    std::string definitionFile;  // "F"
    std::string dataFile;        // "f"
    std::string restriction;     // "R"
    std::optional<std::string> title;  // "T"
    bool direct = false;         // "D"
    bool illegal = false;
};

ZoomOptions readOptions(std::string_view options) {
    ZoomOptions o;
    std::size_t i = 0;
    while (i < options.size()) {
        const char letter = options[i++];
        if (letter == 'D') {
            o.direct = true;
            continue;
        }
        if (letter != 'F' && letter != 'f' && letter != 'R' && letter != 'T') {
            o.illegal = true;
            break;
        }
        const std::size_t length = i < options.size() ? static_cast<std::uint8_t>(options[i++]) : 0;
        std::string value(options.substr(std::min(i, options.size()), length));
        i += length;
        switch (letter) {
        case 'F': o.definitionFile = std::move(value); break;
        case 'f': o.dataFile = std::move(value); break;
        case 'R': o.restriction = std::move(value); break;
        default: o.title = std::move(value); break;
        }
    }
    return o;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A message of the window; no read is kept open while it waits.
void message(const ZoomServices& services, const std::string& text) {
    recman::dropKeptReads();
    ShowMessageBox(*services.area, text);
}

// A reason written as message lines of at most 60 characters, broken at blanks.
std::string messageLines(std::string_view text) {
    std::string out;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(i, end - i);
        if (!line.empty() && line.size() + 1 + word.size() > 60) {
            out += line + "~";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        i = end + 1;
    }
    if (!line.empty()) out += line + "~";
    return out;
}

std::string openFailure(const std::string& fullName, int status) {
    return "Unable to open Btrieve file:~~  " + fullName + "~~  Btrieve error number " + std::to_string(status) + "~";
}

std::string readFailure(const std::string& fullName, int status) {
    return "Unable to read Btrieve file:~~  " + fullName + "~~  " + BtrieveErrorText(status) + "~";
}

std::string malformed(const std::string& fullName, std::string_view record, const std::string& reason) {
    return "The zoom definition file " + fullName + "~holds a damaged record " + std::string(record) + ":~~" +
           messageLines(reason);
}

std::string notDefined(std::string_view zoomName) { return "Zoom not defined for \"" + std::string(zoomName) + "\".~"; }

// One listed record: its position and its display line.
struct ListedRecord {
    std::string position;
    std::string line;
};

// Which separator a character of a line is: 0 none, 1 single, 2 double.
int separatorKind(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    if (text[at] == SingleSeparator) return 1;
    if (text[at] == DoubleSeparator) return 2;
    return 0;
}

class Window {
public:
    Window(const ZoomServices& services, WindowScope& scope, WindowFile& file, const ZoomDefinition& def,
           ZoomGeometry geometry, std::string title, std::string restriction)
        : services_(services), scope_(scope), file_(file), def_(def), g_(geometry), title_(std::move(title)),
          reader_([&file](int op, std::string& key, int keyNumber, std::string& data, int) {
              return file.call(op, key, keyNumber, data);
          }, ZoomFileNumber, def, std::move(restriction)) {
        legend_ = "Enter=Select|Esc=Cancel|~U~D";
        if (!def_.restrictByScanning) legend_ += "|Search";
    }

    // Runs the window; the result (empty unless a record was chosen).
    std::string run(std::string_view initial) {
        // The initial value is searched for as if typed; when no record
        // reaches it the list starts at the first record.
        if (!def_.restrictByScanning) search_ = rt::trimTrailingBlanks(initial);
        if (search_.empty() || !searchFor()) {
            search_.clear();
            if (rows_.empty()) fillFrom(reader_.first());
        }
        if (failed()) return {};
        if (rows_.empty()) {
            message(services_, std::string(ZoomNoRecordsText));
            return {};
        }
        for (;;) {
            draw();
            recman::dropKeptReads();
            const std::string key = rt::GetRawKey();
            if (key.size() == 1 && key[0] == static_cast<char>(rt::key::Escape)) return {};
            if (key.size() == 1 && key[0] == static_cast<char>(rt::key::Enter)) return choose();
            if (!handle(key)) rt::Beep();
            if (failed()) return {};
        }
    }

private:
    int size() const { return static_cast<int>(rows_.size()); }

    bool failed() {
        if (reader_.status() == 0) return false;
        message(services_, readFailure(file_.fullName(), reader_.status()));
        return true;
    }

    ListedRecord listed(const ZoomRecord& r) const { return {r.position, BuildZoomLine(def_.display, r.data, r.position)}; }

    // The list filled forward from a record; when the file ends before the
    // list is full, the records before it fill the rest. The record itself
    // becomes the current line.
    void fillFrom(std::optional<ZoomRecord> first) {
        if (!first) return;
        std::deque<ListedRecord> rows{listed(*first)};
        extendForward(rows);
        const std::size_t before = extendBackward(rows);
        rows_ = std::move(rows);
        current_ = static_cast<int>(before);
    }

    // The last page: the last record and those before it.
    void fillToLast() {
        std::optional<ZoomRecord> last = reader_.last();
        if (!last) return;
        std::deque<ListedRecord> rows{listed(*last)};
        extendBackward(rows);
        rows_ = std::move(rows);
        current_ = size() - 1;
    }

    // Records after the last one of `rows` appended, up to a full list.
    void extendForward(std::deque<ListedRecord>& rows) {
        while (static_cast<int>(rows.size()) < g_.lines) {
            std::optional<ZoomRecord> next = reader_.after(rows.back().position);
            if (!next) return;
            rows.push_back(listed(*next));
        }
    }

    // Records before the first one of `rows` put in front, up to a full
    // list; the number put in front.
    std::size_t extendBackward(std::deque<ListedRecord>& rows) {
        std::size_t added = 0;
        while (static_cast<int>(rows.size()) < g_.lines) {
            std::optional<ZoomRecord> previous = reader_.before(rows.front().position);
            if (!previous) break;
            rows.push_front(listed(*previous));
            ++added;
        }
        return added;
    }

    // ---- keys ----

    // One key other than Enter and Esc; false when it is refused.
    bool handle(const std::string& key) {
        if (key.size() == 2 && key[0] == '\0') return extended(static_cast<std::uint8_t>(key[1]));
        if (key.size() != 1) return false;
        const char c = key[0];
        if (c == static_cast<char>(rt::key::Backspace)) {
            if (search_.empty()) return false;
            search_.pop_back();
            return runSearch();
        }
        const bool searchable = std::isalnum(static_cast<unsigned char>(c)) || c == ' ';
        if (!searchable || def_.restrictByScanning) return false;
        search_ += def_.upperCaseSearch ? upper(std::string(1, c)) : std::string(1, c);
        return runSearch();
    }

    bool extended(std::uint8_t scan) {
        switch (scan) {
        case rt::scan::Down:
            search_.clear();
            rt::ClearTypeAhead();
            return down();
        case rt::scan::Up:
            search_.clear();
            rt::ClearTypeAhead();
            return up();
        case rt::scan::PgDn:
            search_.clear();
            return pageDown();
        case rt::scan::PgUp:
            search_.clear();
            return pageUp();
        case rt::scan::End:
            search_.clear();
            if (current_ < size() - 1) {
                current_ = size() - 1;
                return true;
            }
            fillToLast();
            return true;
        case rt::scan::Home:
            search_.clear();
            if (current_ > 0) {
                current_ = 0;
                return true;
            }
            fillFrom(reader_.first());
            return true;
        case rt::scan::Right:
        case rt::scan::CtrlRight:
            if (offset_ > HorizontalLimit) return false;
            offset_ += scan == rt::scan::Right ? 1 : 5;
            return true;
        case rt::scan::Left:
        case rt::scan::CtrlLeft:
            if (offset_ == 0) return false;
            offset_ = std::max(offset_ - (scan == rt::scan::Left ? 1 : 5), 0);
            return true;
        case AltZScan:
            if (!services_.mayDefineZoom) return false;
            message(services_, std::string(ZoomUtilityMissingText));
            return true;
        default:
            return false;
        }
    }

    bool down() {
        if (current_ < size() - 1) {
            ++current_;
            return true;
        }
        std::optional<ZoomRecord> next = reader_.after(rows_.back().position);
        if (!next) return false;
        rows_.push_back(listed(*next));
        if (size() > g_.lines) rows_.pop_front();
        current_ = size() - 1;
        return true;
    }

    bool up() {
        if (current_ > 0) {
            --current_;
            return true;
        }
        std::optional<ZoomRecord> previous = reader_.before(rows_.front().position);
        if (!previous) return false;
        rows_.push_front(listed(*previous));
        if (size() > g_.lines) rows_.pop_back();
        current_ = 0;
        return true;
    }

    // The page after the list (or, near the end, the last page).
    bool pageDown() {
        if (size() < g_.lines) return false;
        std::optional<ZoomRecord> next = reader_.after(rows_.back().position);
        if (!next) return false;
        const int keep = current_;
        fillFrom(next);
        current_ = std::min(keep, size() - 1);
        return true;
    }

    // The page before the list (or, near the start, the first page).
    bool pageUp() {
        if (size() < g_.lines) return false;
        std::optional<ZoomRecord> previous = reader_.before(rows_.front().position);
        if (!previous) return false;
        std::deque<ListedRecord> rows{listed(*previous)};
        extendBackward(rows);
        extendForward(rows);
        const int keep = current_;
        rows_ = std::move(rows);
        current_ = std::min(keep, size() - 1);
        return true;
    }

    std::string choose() {
        std::optional<ZoomRecord> chosen = reader_.reread(rows_[static_cast<std::size_t>(current_)].position);
        if (!chosen) {
            const int status = reader_.lastStatus();
            message(services_, ZoomListReader::recordGone(status) ? std::string(ZoomRecordGoneText)
                                                                   : readFailure(file_.fullName(), status));
            return {};
        }
        std::string result = BuildZoomLine(def_.returned, chosen->data, chosen->position);
        file_.close();
        return result;
    }

    // ---- search ----

    // The search text laid out as the display line lays out its fields: each
    // text field takes as many typed characters as it is long; literals
    // stand as they are; the image ends with the last typed character.
    std::string searchImage() const {
        std::string image;
        std::size_t next = 0;
        for (const ZoomFieldEntry& e : def_.display) {
            if (next >= search_.size()) break;
            if (e.type == zoomtype::Literal) {
                image += e.picture;
            } else if (e.type == zoomtype::Text) {
                const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(e.length), search_.size() - next);
                const std::string_view typed = std::string_view(search_).substr(next, take);
                next += take;
                if (take < static_cast<std::size_t>(e.length)) {
                    image += partialPicture(typed, e.picture);
                    break;
                }
                image += PictureText(typed, e.picture, true);
            } else {
                break;
            }
            if (next >= search_.size()) break;
            switch (e.separator) {
            case zoomseparator::Single: image += " \xB3 "; break;
            case zoomseparator::Double: image += " \xBA "; break;
            case zoomseparator::Blank: image += " "; break;
            default: break;
            }
        }
        return image;
    }

    // The typed characters through a picture up to the last of them.
    static std::string partialPicture(std::string_view typed, std::string_view picture) {
        if (picture.empty()) return std::string(typed);
        std::string out;
        std::size_t next = 0;
        for (char p : picture) {
            if (next >= typed.size()) break;
            out += p == '#' ? typed[next++] : p;
        }
        return out;
    }

    static std::string head(std::string_view line, std::size_t length) {
        std::string h(line.substr(0, std::min(length, line.size())));
        h.resize(length, ' ');
        return h;
    }

    // The search after the search text changed; false (and the text
    // cleared) when no record reaches it.
    bool runSearch() {
        if (searchFor()) return true;
        search_.clear();
        return false;
    }

    bool searchFor() {
        const std::string image = searchImage();
        if (!rows_.empty() && head(rows_[static_cast<std::size_t>(current_)].line, image.size()) == image) return true;
        std::optional<ZoomRecord> found = reader_.greaterOrEqual(search_);
        if (!found) return false;
        fillFrom(found);
        for (int i = 0; i < size(); ++i) {
            if (head(rows_[static_cast<std::size_t>(i)].line, image.size()) >= image) {
                current_ = i;
                return true;
            }
        }
        return false;
    }

    // ---- drawing ----

    std::string visible(std::string_view text, int width) const {
        const std::size_t from = std::min(static_cast<std::size_t>(offset_), text.size());
        return rt::FitText(text.substr(from), width);
    }

    void draw() {
        if (drawnCount_ != size()) {
            scope_.restoreScreen();
            drawFrame();
            drawnCount_ = size();
        }
        const int inner = g_.width - 4;
        rt::SelectPopupColours();
        const std::string heading = visible(def_.heading, inner);
        rt::PrintAt(g_.top + 1, g_.left + 2, heading);
        const std::string firstLine = size() > 0 ? visible(rows_.front().line, inner) : std::string();
        drawJunctions(heading, firstLine);
        for (int i = 0; i < size(); ++i) {
            rt::SelectPopupColours();
            rt::PrintAt(g_.top + 3 + i, g_.left + 1, " " + visible(rows_[static_cast<std::size_t>(i)].line, inner) + " ");
        }
        const int row = g_.top + 3 + current_;
        rt::SelectBarMarkerColours();
        rt::PrintAt(row, g_.left + 1, std::string(1, boxchar::MarkerRight));
        rt::PrintAt(row, g_.left + g_.width - 2, std::string(1, boxchar::MarkerLeft));
        rt::SelectBarColours();
        rt::PrintAt(row, g_.left + 2, visible(rows_[static_cast<std::size_t>(current_)].line, inner));
        drawLegendLine();
    }

    void drawFrame() {
        rt::SelectPopupColours();
        DrawBox(g_.top, g_.left, size() + 2, g_.width, title_);
        rt::PrintAt(g_.top + 2, g_.left + 1, std::string(static_cast<std::size_t>(g_.width - 2), RuleCharacter));
    }

    // Where a column separator of the heading or of the lines meets the top
    // border, the rule under the heading or the divider above the legend.
    void drawJunctions(const std::string& heading, const std::string& line) {
        rt::SelectPopupColours();
        const int divider = g_.top + size() + 3;
        for (std::size_t j = 0; j < static_cast<std::size_t>(g_.width - 4); ++j) {
            const int column = g_.left + 2 + static_cast<int>(j);
            const int above = separatorKind(heading, j);
            const int below = separatorKind(line, j);
            if (above != 0 && rt::CharacterAt(g_.top, column) == static_cast<std::uint8_t>(boxchar::Horizontal))
                put(g_.top, column, above == 1 ? '\xD1' : '\xCB');  // ╤ ╦
            char rule = RuleCharacter;
            const bool isDouble = above == 2 || below == 2;
            if (above != 0 && below != 0) rule = isDouble ? '\xD7' : '\xC5';  // ╫ ┼
            else if (above != 0) rule = isDouble ? '\xCF' : '\xC1';          // ╧ ┴
            else if (below != 0) rule = isDouble ? '\xD2' : '\xC2';          // ╥ ┬
            put(g_.top + 2, column, rule);
            if (below != 0) put(divider, column, below == 1 ? '\xCF' : '\xCA');  // ╧ ╩
        }
    }

    static void put(int row, int column, char c) { rt::PrintAt(row, column, std::string(1, c)); }

    void drawLegendLine() {
        const int row = g_.top + size() + 4;
        if (search_.empty()) {
            DrawLegend(g_.top, g_.left, legend_);
            return;
        }
        rt::SelectPopupColours();
        rt::PrintAt(row, g_.left + 2, std::string(static_cast<std::size_t>(g_.width - 4), ' '));
        rt::SelectPopupHighlight();
        rt::PrintAt(row, g_.left + 3, rt::FitText(searchImage(), g_.width - 6));
    }

    const ZoomServices& services_;
    WindowScope& scope_;
    WindowFile& file_;
    const ZoomDefinition& def_;
    ZoomGeometry g_;
    std::string title_;
    ZoomListReader reader_;
    std::string legend_;
    std::deque<ListedRecord> rows_;
    int current_ = 0;
    int offset_ = 0;
    int drawnCount_ = -1;
    std::string search_;
};

// The window's title: the definitions', the "T" option's instead (when it
// holds one), "@RESTRICT" (any case) replaced by the restriction value, cut
// to the room in the top border; a title that ends up empty is
// "Veltrane Window", so the window always has its legend line.
std::string windowTitle(std::string title, const ZoomOptions& o, int width) {
    if (o.title && !o.title->empty()) title = *o.title;
    const std::string marker = "@RESTRICT";
    for (std::size_t at = upper(title).find(marker); at != std::string::npos;
         at = upper(title).find(marker, at + o.restriction.size()))
        title.replace(at, marker.size(), o.restriction);
    if (rt::trimTrailingBlanks(title).empty()) title = "Veltrane Window";
    return title.substr(0, static_cast<std::size_t>(std::max(width - 4, 0)));
}

// Reads one record of the definition file by its key; 0, 4 or another status.
int readRecord(WindowFile& file, char type, std::string_view name, std::string& record) {
    std::string key = ZoomRecordKey(type, name);
    key.resize(255, ' ');
    record.assign(ZoomRecordLength, ' ');
    return file.call(recman::kOpGetEqual, key, 0, record);
}

// What the definition file says about one zoom name.
struct LookUp {
    ZoomDefinition definition;
    ZoomGeometry geometry;
    std::string title;
    std::string definitionFile;  // its full name, for messages
};

// The window's start on its files. Each step shows the message that ends the
// window and returns false when it cannot go on.
class WindowStart {
public:
    WindowStart(const ZoomServices& services, WindowFile& file, std::string_view zoomName, const ZoomOptions& o)
        : services_(services), file_(file), zoomName_(zoomName), o_(o) {}

    // The reference record (unless direct) and the definition record, and
    // the window they describe.
    bool readDefinitions(std::string_view definitionFile, LookUp& out) {
        if (const int status = file_.open(definitionFile); status != recman::kStatusOk)
            return fail(openFailure(file_.fullName(), status));
        out.definitionFile = file_.fullName();
        ZoomReference reference;
        std::string definitionName(zoomName_);
        if (!o_.direct) {
            if (!read('0', zoomName_)) return false;
            if (std::string error = ReadZoomReference(record_, reference); !error.empty()) return damaged('0', zoomName_, error);
            definitionName = reference.definition;
        }
        if (!read('1', definitionName)) return false;
        if (std::string error = ReadZoomDefinition(record_, out.definition); !error.empty())
            return damaged('1', definitionName, error);
        out.geometry = o_.direct ? out.definition.geometry : reference.geometry;
        out.title = o_.direct || reference.title.empty() ? out.definition.title : reference.title;
        if (std::string error = CheckZoomGeometry(out.geometry); !error.empty())
            return o_.direct ? damaged('1', definitionName, error) : damaged('0', zoomName_, error);
        file_.close();
        return true;
    }

    // The data file open, its records long enough for every field.
    bool openDataFile(const LookUp& lookUp) {
        const ZoomDefinition& d = lookUp.definition;
        const std::string dataFile = o_.dataFile.empty() ? d.dataFile : o_.dataFile;
        if (dataFile.empty()) return damaged('1', d.name, "it names no data file");
        if (const int status = file_.open(dataFile); status != recman::kStatusOk)
            return fail(openFailure(file_.fullName(), status));
        std::string key(255, ' ');
        std::string stat(400, ' ');
        if (const int status = file_.call(recman::kOpStat, key, 0, stat); status != recman::kStatusOk)
            return fail(readFailure(file_.fullName(), status));
        const int recordLength = static_cast<std::uint8_t>(stat[0]) | (static_cast<std::uint8_t>(stat[1]) << 8);
        const std::pair<const char*, const ZoomFieldList*> lists[] = {
            {"display list", &d.display}, {"return list", &d.returned}, {"restriction list", &d.restriction}};
        for (const auto& [list, fields] : lists)
            if (std::string error = CheckZoomFieldsFit(*fields, recordLength); !error.empty())
                return damaged('1', d.name, std::string(list) + " of " + dataFile + ": " + error, lookUp.definitionFile);
        return true;
    }

private:
    bool read(char type, std::string_view name) {
        const int status = readRecord(file_, type, name, record_);
        if (status == recman::kStatusOk) return true;
        if (status != recman::kStatusKeyNotFound) return fail(readFailure(file_.fullName(), status));
        // A zoom without its records: where a definition would be made, the
        // definition utility's notice.
        file_.close();
        std::string text = notDefined(zoomName_);
        if (services_.mayDefineZoom) text += "~" + std::string(ZoomUtilityMissingText);
        return fail(text);
    }

    bool damaged(char type, std::string_view name, const std::string& reason, std::string definitionFile = {}) {
        if (definitionFile.empty()) definitionFile = file_.fullName();
        return fail(malformed(definitionFile, "\"" + std::string(1, type) + rt::trimTrailingBlanks(name) + "\"", reason));
    }

    bool fail(const std::string& text) {
        message(services_, text);
        return false;
    }

    const ZoomServices& services_;
    WindowFile& file_;
    std::string_view zoomName_;
    const ZoomOptions& o_;
    std::string record_;
};

}  // namespace

std::string ZoomWindow(const ZoomServices& services, std::string_view zoomName, std::string_view initial,
                       std::string_view options) {
    WindowScope scope(*services.area);

    std::string definitionFile = rt::trimTrailingBlanks(GetZoomFileName(*services.area));
    if (definitionFile.empty()) definitionFile = "SXZOOM";
    definitionFile += ".ZDF";
    const ZoomOptions o = readOptions(options);
    if (o.illegal) message(services, std::string(ZoomIllegalOptionText));
    if (!o.definitionFile.empty()) definitionFile = o.definitionFile;

    rt::HideCursor();
    WindowFile file(services);
    WindowStart start(services, file, zoomName, o);
    LookUp lookUp;
    if (!start.readDefinitions(definitionFile, lookUp) || !start.openDataFile(lookUp)) return {};

    Window window(services, scope, file, lookUp.definition, lookUp.geometry,
                  windowTitle(lookUp.title, o, lookUp.geometry.width), o.restriction);
    return window.run(initial);
}

}  // namespace kr::lib
