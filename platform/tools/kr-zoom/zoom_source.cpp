// Zoom sources parsed, checked and written as a zoom definition file.
#include "platform/tools/kr-zoom/zoom_source.h"

#include "platform/recman/operations.h"
#include "platform/recman/record_manager.h"
#include "platform/recman/status_codes.h"
#include "platform/runtime/screen/cp437.h"

#include <charconv>
#include <map>
#include <optional>
#include <set>

namespace kr::tools {
namespace {

// The record manager's definition of a zoom definition file: 1008-byte
// records keyed by their first 21 bytes (record type and name).
constexpr std::string_view ZoomFileTemplate = "record 1008\nkey 0 1/21/text unique fixed\n";

// One word of a statement: "key=value", a bare word or a quoted text.
struct Token {
    std::string key;    // before "=", empty for a word or text alone
    std::string value;  // CP437 bytes
    // Set even when the text is empty or follows "key=". It lets the parser refuse a quoted text
    // where a keyword is expected, and tell a picture from a setting.
    bool quoted = false;
};

// Splits a line into tokens; "#" outside a quoted text ends it. Texts are
// UTF-8 in the source and become CP437; \" and \\ stand for " and \.
std::string tokenize(std::string_view line, std::vector<Token>& tokens) {
    tokens.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        Token t;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"') {
            // Only the first "=" after at least one character splits the token: a=b=c gives key
            // "a" and value "b=c", while a leading "=" stays in the value.
            if (line[i] == '=' && t.key.empty() && !t.value.empty()) {
                t.key = std::move(t.value);
                // A moved-from string has unspecified contents, so it is emptied before the value
                // is collected.
                t.value.clear();
            } else {
                t.value += line[i];
            }
            ++i;
        }
        if (i < line.size() && line[i] == '"') {
            // After "title=" the value is still empty, so a quote may open here; in ab"c" it
            // already holds "ab" and the line is refused.
            if (!t.value.empty()) return "a quoted text must follow a blank or \"=\"";
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash before any other character is not an escape. It falls through to the
                // decoding below and is kept as an ordinary character.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    t.value += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                char32_t u = 0;
                // The decoder gives the number of bytes the character takes. One source character
                // of several bytes thus becomes a single code page byte, and the index moves on by
                // the full length.
                const int n = rt::cp437::decodeUtf8(line.substr(i), u);
                if (n <= 0) return "a quoted text holds bytes that are not UTF-8";
                const std::optional<std::uint8_t> b = rt::cp437::fromUnicode(u);
                if (!b) return "the character \"" + std::string(line.substr(i, static_cast<std::size_t>(n))) +
                               "\" is not in code page 437";
                t.value += static_cast<char>(*b);
                i += static_cast<std::size_t>(n);
            }
            if (!closed) return "a quoted text is not closed";
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                return "a blank must follow a quoted text";
        }
        tokens.push_back(std::move(t));
    }
    return {};
}

// The whole text must be a decimal integer that fits an int: "4x", " 4", "+4" and an empty text
// are refused, but "-4" is accepted. Range checks are left to the callers. `out` may have been
// changed even when the result is false.
bool number(std::string_view text, int& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Only the form is checked here; whether the window fits the screen is decided by
// CheckZoomGeometry in ZoomFileRecords. `g` is assigned only when all four numbers were read.
std::string readWindow(std::string_view text, lib::ZoomGeometry& g) {
    int v[4];
    std::size_t start = 0;
    for (int k = 0; k < 4; ++k) {
        // The first three numbers end at a comma and the fourth takes the rest. "2,5,40,10" gives
        // 2, 5, 40 and 10; with a fifth number the last piece would be "10,7", which number()
        // refuses.
        const std::size_t comma = k < 3 ? text.find(',', start) : text.size();
        if (comma == std::string_view::npos || !number(text.substr(start, comma - start), v[k]))
            return "window= takes TOP,LEFT,WIDTH,LINES";
        start = comma + 1;
    }
    if (start <= text.size()) return "window= takes TOP,LEFT,WIDTH,LINES";
    g = lib::ZoomGeometry{v[0], v[1], v[2], v[3]};
    return {};
}

// A statement's settings: each key once, none unknown.
class Settings {
public:
    // Reads the tokens from `from` on, after the statement's fixed operands. What is found stays
    // in the object, which is never cleared, so each statement needs a Settings of its own or the
    // duplicate check would see the words of another line.
    std::string take(const std::vector<Token>& tokens, std::size_t from, const std::set<std::string>& keys,
                     const std::set<std::string>& words) {
        for (std::size_t i = from; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            if (t.key.empty()) {
                // A quoted text without a key is refused even when it spells an allowed word, so
                // "scan" in quotes does not switch scanning on.
                if (t.quoted || !words.count(t.value)) return "\"" + t.value + "\" is not a setting here";
                if (!words_.insert(t.value).second) return t.value + " is given twice";
                continue;
            }
            if (!keys.count(t.key)) return t.key + "= is not a setting here";
            if (!values_.emplace(t.key, t.value).second) return t.key + "= is given twice";
        }
        return {};
    }
    // Null means the key was not given; title="" gives a pointer to an empty string. The pointer
    // refers into this object and must not outlive it.
    const std::string* value(const std::string& key) const {
        const auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }
    bool word(const std::string& w) const { return words_.count(w) != 0; }

private:
    std::map<std::string, std::string> values_;
    std::set<std::string> words_;
};

int separatorCode(std::string_view name) {
    if (name == "single") return lib::zoomseparator::Single;
    if (name == "double") return lib::zoomseparator::Double;
    if (name == "blank") return lib::zoomseparator::Blank;
    if (name == "none") return lib::zoomseparator::None;
    // The caller recognises an unknown name by a negative code.
    return -1;
}

// display|return|restrict KIND ...
std::string readField(const std::vector<Token>& tokens, bool display, lib::ZoomFieldEntry& e) {
    if (tokens.size() < 2 || tokens[1].quoted || !tokens[1].key.empty()) return "a field statement names its kind";
    const std::string& kind = tokens[1].value;
    std::size_t next = 2;
    e = lib::ZoomFieldEntry{};
    // The default from the statement kind; an explicit separator= replaces it at the end.
    e.separator = display ? lib::zoomseparator::Single : lib::zoomseparator::None;
    // The operands stand at tokens 2 and 3, after the statement and the kind. `next` is the first
    // token not yet consumed: in display text 5 10 "##" keep it becomes 4 here, 5 once the picture
    // is taken, and "keep" is left for the settings.
    const auto positionAndLength = [&]() -> std::string {
        if (tokens.size() < 4 || !tokens[2].key.empty() || !tokens[3].key.empty() || !number(tokens[2].value, e.position) ||
            !number(tokens[3].value, e.length))
            return kind + " takes a position and a length";
        next = 4;
        return {};
    };
    const auto picture = [&](bool required) -> std::string {
        // A quoted text with a key is a setting, not a picture, so it is left for Settings to
        // judge.
        if (next < tokens.size() && tokens[next].quoted && tokens[next].key.empty()) {
            e.picture = tokens[next++].value;
            return {};
        }
        return required ? kind + " takes a picture in quotes" : std::string();
    };
    if (kind == "text") {
        e.type = lib::zoomtype::Text;
        if (std::string m = positionAndLength(); !m.empty()) return m;
        // The result can be dropped because an optional picture has no failure.
        picture(false);
    } else if (kind == "integer" || kind == "floating" || kind == "numeric") {
        e.type = kind == "integer" ? lib::zoomtype::Integer : kind == "floating" ? lib::zoomtype::Floating
                                                                                 : lib::zoomtype::NumericText;
        if (std::string m = positionAndLength(); !m.empty()) return m;
        if (std::string m = picture(true); !m.empty()) return m;
    } else if (kind == "literal") {
        e.type = lib::zoomtype::Literal;
        e.position = 0;
        // The literal's text is kept in the picture member. The general message about a picture is
        // replaced by one that fits a literal.
        if (std::string m = picture(true); !m.empty()) return "literal takes its text in quotes";
    } else if (kind == "position") {
        e.type = lib::zoomtype::Position;
        e.position = 0;
    } else {
        return "\"" + kind + "\" is not a field kind (text, integer, floating, numeric, literal, position)";
    }
    Settings s;
    // Everything after the operands must be a setting, so a surplus number or a second picture is
    // refused here. "keep" is accepted for text fields alone.
    if (std::string m = s.take(tokens, next, {"separator"}, kind == "text" ? std::set<std::string>{"keep"}
                                                                            : std::set<std::string>{});
        !m.empty())
        return m;
    e.keepTrailingBlanks = s.word("keep");
    if (const std::string* sep = s.value("separator")) {
        e.separator = separatorCode(*sep);
        if (e.separator < 0) return "separator= is single, double, blank or none";
    }
    return {};
}

// A name: a word or a quoted text.
std::string nameOf(const std::vector<Token>& tokens, std::string_view statement, std::string& name) {
    if (tokens.size() < 2 || !tokens[1].key.empty() || tokens[1].value.empty())
        return std::string(statement) + " takes a name";
    name = tokens[1].value;
    return {};
}

// Needs at least one token. `open` is the definition that heading and field lines add to; it is
// carried from line to line by the caller and is null when no definition is open.
std::string parseLine(const std::vector<Token>& tokens, ZoomSource& into, lib::ZoomDefinition*& open) {
    const std::string& statement = tokens[0].value;
    if (tokens[0].quoted || !tokens[0].key.empty()) return "a line begins with its statement";
    if (statement == "zoom") {
        lib::ZoomReference r;
        if (std::string m = nameOf(tokens, statement, r.name); !m.empty()) return m;
        Settings s;
        if (std::string m = s.take(tokens, 2, {"definition", "window", "title"}, {}); !m.empty()) return m;
        const std::string* definition = s.value("definition");
        const std::string* window = s.value("window");
        if (definition == nullptr) return "zoom needs definition=";
        if (window == nullptr) return "zoom needs window=";
        r.definition = *definition;
        if (std::string m = readWindow(*window, r.geometry); !m.empty()) return m;
        if (const std::string* title = s.value("title")) r.title = *title;
        std::string record;
        // The encoded record is thrown away. Encoding it now lets a fault be reported with its
        // line number, which ZoomFileRecords no longer knows.
        if (std::string m = lib::WriteZoomReference(r, record); !m.empty()) return m;
        into.references.push_back(std::move(r));
        // A zoom line ends the definition before it, so a field line after it is an error until
        // the next definition.
        open = nullptr;
        return {};
    }
    if (statement == "definition") {
        lib::ZoomDefinition d;
        if (std::string m = nameOf(tokens, statement, d.name); !m.empty()) return m;
        Settings s;
        if (std::string m = s.take(tokens, 2, {"file", "key", "window", "title"}, {"scan", "upper"}); !m.empty()) return m;
        const std::string* file = s.value("file");
        const std::string* window = s.value("window");
        if (file == nullptr) return "definition needs file=";
        if (window == nullptr) return "definition needs window=";
        d.dataFile = *file;
        if (std::string m = readWindow(*window, d.geometry); !m.empty()) return m;
        // Without key= the definition keeps its default key number.
        if (const std::string* key = s.value("key"); key != nullptr && !number(*key, d.keyNumber))
            return "key= takes a key number";
        if (const std::string* title = s.value("title")) d.title = *title;
        d.restrictByScanning = s.word("scan");
        d.upperCaseSearch = s.word("upper");
        into.definitions.push_back(std::move(d));
        // The pointer refers into the vector, and push_back may move the elements. It stays valid
        // because definitions are added only here, where it is set anew straight afterwards. Code
        // that adds definitions elsewhere would have to do the same.
        open = &into.definitions.back();
        return {};
    }
    if (statement == "heading" || statement == "display" || statement == "return" || statement == "restrict") {
        if (open == nullptr) return statement + " belongs to a definition";
        if (statement == "heading") {
            if (tokens.size() != 2 || !tokens[1].quoted || !tokens[1].key.empty()) return "heading takes one text in quotes";
            // Heading lines are joined with nothing between them, so any blank wanted at the seam
            // must be inside the quotes.
            open->heading += tokens[1].value;
            return {};
        }
        lib::ZoomFieldEntry e;
        if (std::string m = readField(tokens, statement == "display", e); !m.empty()) return m;
        (statement == "display" ? open->display : statement == "return" ? open->returned : open->restriction)
            .push_back(std::move(e));
        std::string record;
        // The whole definition is encoded again after each field, so a list that no longer fits is
        // reported at the line that made it too long. A heading line is not tested itself; its
        // excess shows at the next field or in ZoomFileRecords.
        return lib::WriteZoomDefinition(*open, record);
    }
    return "\"" + statement + "\" is not a statement (zoom, definition, heading, display, return, restrict)";
}

}  // namespace

// The open definition lives for one call, so a definition cannot be continued in the next source.
// Parsing stops at the first fault, and the statements before it remain in `into`.
std::string ParseZoomSource(std::string_view text, std::string_view sourceName, ZoomSource& into) {
    lib::ZoomDefinition* open = nullptr;
    std::vector<Token> tokens;
    int lineNumber = 0;
    std::size_t start = 0;
    // "<=" lets the empty piece after a final line break count as a line, which yields no tokens.
    // For "a\nb" the lines start at 0 and 2; then start becomes 4, past the size of 3, and the
    // loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        std::string error = tokenize(line, tokens);
        if (error.empty() && !tokens.empty()) error = parseLine(tokens, into, open);
        if (!error.empty()) return std::string(sourceName) + " line " + std::to_string(lineNumber) + ": " + error;
    }
    return {};
}

// Expects all sources to be parsed already, so a zoom may name a definition from a later one.
// Definitions go first because their names must be complete before the references are looked up.
// After an error `records` may hold part of the list and must not be written.
std::string ZoomFileRecords(const ZoomSource& source, std::vector<std::string>& records) {
    records.clear();
    std::set<std::string> definitions;
    for (const lib::ZoomDefinition& d : source.definitions) {
        const std::string where = "definition " + d.name + ": ";
        if (!definitions.insert(d.name).second) return where + "the name is used twice";
        if (std::string m = lib::CheckZoomGeometry(d.geometry); !m.empty()) return where + m;
        if (d.display.empty()) return where + "it shows no field (no display line)";
        if (d.returned.empty()) return where + "it returns nothing (no return line)";
        std::string record;
        if (std::string m = lib::WriteZoomDefinition(d, record); !m.empty()) return where + m;
        // Encoding can succeed and still lose something, such as blanks at the end of a name.
        // Comparing the decoded record with the original catches a change that would otherwise
        // show up only when the file is used.
        lib::ZoomDefinition back;
        if (std::string m = lib::ReadZoomDefinition(record, back); !m.empty()) return where + m;
        if (!(back == d)) return where + "the record does not read back as written (trailing blanks in a name?)";
        records.push_back(std::move(record));
    }
    // Zooms and definitions have separate name sets, so one of each may share a name. The record
    // type is part of the file's key and keeps the two apart.
    std::set<std::string> zooms;
    for (const lib::ZoomReference& r : source.references) {
        const std::string where = "zoom \"" + r.name + "\": ";
        if (!zooms.insert(r.name).second) return where + "the name is used twice";
        if (!definitions.count(r.definition)) return where + "no source gives the definition " + r.definition;
        if (std::string m = lib::CheckZoomGeometry(r.geometry); !m.empty()) return where + m;
        std::string record;
        if (std::string m = lib::WriteZoomReference(r, record); !m.empty()) return where + m;
        lib::ZoomReference back;
        if (std::string m = lib::ReadZoomReference(record, back); !m.empty()) return where + m;
        if (!(back == r)) return where + "the record does not read back as written (trailing blanks in a name?)";
        records.push_back(std::move(record));
    }
    return {};
}

std::string WriteZoomFile(std::string_view hostPath, const std::vector<std::string>& records) {
    // "res/A.ZDF" splits into "res" and "A.ZDF"; a path without a slash uses the current
    // directory.
    const std::size_t slash = hostPath.rfind('/');
    const std::string directory(slash == std::string_view::npos ? std::string_view(".") : hostPath.substr(0, slash));
    const std::string name(slash == std::string_view::npos ? hostPath : hostPath.substr(slash + 1));
    const auto failed = [&](std::string_view what, int status) {
        return std::string(what) + " " + std::string(hostPath) + ": status " + std::to_string(status) + " (" +
               std::string(recman::describeStatus(status)) + ")";
    };
    // Creating the file comes before the transaction and is not undone by it: an abort leads back
    // to the empty file, not to earlier contents.
    if (const int s = recman::createFromTemplate(directory, name, ZoomFileTemplate); s != recman::kStatusOk)
        return failed("cannot create", s);
    // The same file number goes into every call below and ties them to the file opened here.
    constexpr int File = 0;
    // For the open call the key buffer carries the path, ended by a zero byte.
    std::string key = directory + "/" + name + std::string(1, '\0');
    std::string data;
    if (const int s = recman::call(recman::kOpOpen, key, recman::kOpenNormal, data, File); s != recman::kStatusOk)
        return failed("cannot open", s);
    std::string result;
    if (const int s = recman::call(recman::kOpBeginTransaction, key, 0, data, File); s != recman::kStatusOk) {
        result = failed("cannot begin writing", s);
    } else {
        for (const std::string& record : records) {
            // Each insert gets a new key buffer and its own copy of the record, so nothing the
            // call might write back reaches `records` or the next insert.
            std::string k(255, ' ');
            std::string d = record;
            if (const int s = recman::call(recman::kOpInsert, k, 0, d, File); s != recman::kStatusOk) {
                // The first 21 bytes are the record's key, its type and name, and so tell which
                // record failed.
                result = failed("cannot write \"" + record.substr(0, 21) + "\" into", s);
                break;
            }
        }
        // An empty result means that every insert succeeded. Otherwise the transaction is aborted,
        // so the file does not keep just some of the records.
        const int op = result.empty() ? recman::kOpEndTransaction : recman::kOpAbortTransaction;
        // A failing abort does not replace the message of the insert that caused it.
        if (const int s = recman::call(op, key, 0, data, File); s != recman::kStatusOk && result.empty())
            result = failed("cannot finish writing", s);
    }
    // Reached on every path once the file is open, including a failed begin. Its status is not
    // looked at; the result is already settled.
    recman::call(recman::kOpClose, key, 0, data, File);
    return result;
}

}  // namespace kr::tools
