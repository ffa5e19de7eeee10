// Parsing and writing the kr-menu source text.
#include "platform/tools/kr-menu/menu_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace kr::tools {
namespace {

// One word of a source line. For example, parent=1.3 gives key "parent" and value "1.3", while a
// quoted name gives an empty key with quoted set. The quoted flag is what later separates
// program="" from program= with nothing after it, since both have an empty value.
struct Word {
    std::string key;    // before "=", empty for a bare word
    std::string value;
    bool quoted = false;
};

// Words separated by blanks; a value may be a double-quoted text (no quote
// inside it); "#" outside a quoted text starts a comment.
bool splitWords(std::string_view line, std::vector<Word>& words, std::string& error) {
    // Each pass consumes one blank or one whole word, so i always moves forward. On an error the
    // words found so far stay in the list, and the caller must drop them.
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        // This is tested only where a word begins, so a "#" inside an unquoted word such as A#B
        // stays part of that word.
        if (line[i] == '#') break;
        Word w;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '=' && line[i] != '"') ++i;
        // Only the first "=" splits a word: in a=b=c the key is "a" and the value "b=c", because
        // the value below runs on to the next blank. Moving start past the "=" keeps the sign out
        // of the value.
        if (i < line.size() && line[i] == '=') {
            w.key = std::string(line.substr(start, i - start));
            start = ++i;
        }
        if (i < line.size() && line[i] == '"') {
            // The search starts after the opening quote, so "" finds its closing quote at once and
            // gives an empty value that is still marked as quoted.
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                error = "a quoted text has no closing quote";
                return false;
            }
            w.value = std::string(line.substr(i + 1, end - i - 1));
            w.quoted = true;
            i = end + 1;
            // Without this check "A"B would be read as two words, and the error would name B
            // instead of the quoting.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                error = "a blank must follow the closing quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            w.value = std::string(line.substr(start, i - start));
        }
        words.push_back(std::move(w));
    }
    return true;
}

// Accepts a decimal number from -32768 to 32767 that fills the whole text, and leaves out
// unchanged otherwise. Empty text needs its own test, because strtol would return 0 for it with
// end already on the terminator.
bool number(std::string_view text, int& out) {
    if (text.empty()) return false;
    // A string_view need not end in a zero byte, which strtol relies on, hence the copy.
    const std::string s(text);
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a value left by an earlier call would
    // look like a failure here.
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < -32768 || v > 32767) return false;
    out = static_cast<int>(v);
    return true;
}

// Splits at the first point or comma, so both settings that take a pair accept either sign. "1.3"
// gives 1 and 3; "1" has no separator and fails; "1.2.3" fails because "2.3" is not a whole
// number. The first number may already be stored when the second one fails.
bool pairOf(std::string_view text, int& a, int& b) {
    const auto sep = text.find_first_of(".,");
    return sep != std::string_view::npos && number(text.substr(0, sep), a) && number(text.substr(sep + 1), b);
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// Handles one line at a time and stops at the first error, when m may hold the statements before
// it. Only syntax and number ranges are checked here. Text lengths, sub-menu targets and parent
// circles are left to CompileMenuSource, whose messages therefore carry no line number.
std::string ParseMenuSource(std::string_view source, menu::MenuDefinition& m) {
    m = menu::MenuDefinition();
    bool haveMenu = false;
    int lineNumber = 0;
    for (std::size_t from = 0; from < source.size();) {
        ++lineNumber;
        // A last line without a newline makes find return npos, which min brings back to the end
        // of the source. from then becomes size + 1 and the loop ends.
        const std::size_t end = std::min(source.find('\n', from), source.size());
        std::string_view line = source.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string at = "line " + std::to_string(lineNumber) + ": ";
        std::vector<Word> words;
        std::string error;
        if (!splitWords(line, words, error)) return at + error;
        if (words.empty()) continue;
        const std::string kind = words[0].value;
        // The key is tested as well, because x=menu also has the value "menu" and would otherwise
        // pass as a statement.
        if (!words[0].key.empty() || words[0].quoted || (kind != "menu" && kind != "group" && kind != "item"))
            return at + "a line begins with menu, group or item";
        if (words.size() < 2 || !words[1].key.empty() || !words[1].quoted)
            return at + kind + " needs its text in double quotes";
        if (kind == "menu" && haveMenu) return at + "the menu line is given twice";
        if (kind != "menu" && !haveMenu) return at + "the menu line comes first";
        if (kind == "item" && m.groups.empty()) return at + "an item before the first group";
        // Both start from their defaults on each line and join the menu only after every setting
        // has been accepted, so settings never carry over from one line to the next.
        menu::DefinitionGroup group;
        menu::DefinitionItem item;
        bool haveProgram = false;
        for (std::size_t w = 2; w < words.size(); ++w) {
            const Word& word = words[w];
            // Stays false when no branch knows the key, so an unknown setting and a bad value end
            // in the same refusal below.
            bool ok = false;
            if (kind == "menu") {
                if (word.key == "security") ok = number(word.value, m.securityNumber);
                else if (word.key == "word") ok = number(word.value, m.headerWord);
            } else if (kind == "group") {
                if (word.key == "top") ok = number(word.value, group.topRow);
                else if (word.key == "help") ok = number(word.value, group.helpContext);
                else if (word.key == "parent") ok = pairOf(word.value, group.defaultParentGroup, group.defaultParentItem);
            } else {
                if (word.key == "option") ok = number(word.value, item.optionNumber);
                else if (word.key == "lock") ok = number(word.value, item.lockGroup);
                else if (word.key == "help") ok = number(word.value, item.helpContext);
                else if (word.key == "words") ok = pairOf(word.value, item.word37, item.word39);
                else if (word.key == "program") ok = haveProgram = !word.value.empty() || word.quoted;
                // The value is taken even when it is empty. program="" counts as given, because
                // the word was quoted, while a bare program= is refused as a bad value.
                if (word.key == "program") item.program = word.value;
            }
            if (!ok) {
                if (word.key.empty()) return at + "\"" + word.value + "\" is not a setting of " + kind;
                return at + "bad " + word.key + " \"" + word.value + "\" for " + kind;
            }
        }
        if (kind == "menu") {
            m.title = words[1].value;
            haveMenu = true;
        } else if (kind == "group") {
            group.name = words[1].value;
            m.groups.push_back(std::move(group));
        } else {
            if (!haveProgram) return at + "an item needs program=";
            item.text = words[1].value;
            // back() is valid because an item before the first group was refused above. This is
            // also how an item gets its group: it joins the latest one.
            m.groups.back().items.push_back(std::move(item));
        }
    }
    if (!haveMenu) return "the source has no menu line";
    return {};
}

// Writes text that ParseMenuSource accepts, so that a listed menu compiles to the same bytes
// again. The header word and the item words are left out when zero; the other settings are always
// written.
std::string MenuSourceText(const menu::MenuDefinition& m) {
    std::string out = "menu " + quoted(m.title) + " security=" + std::to_string(m.securityNumber);
    if (m.headerWord != 0) out += " word=" + std::to_string(m.headerWord);
    out += "\n";
    for (std::size_t g = 0; g < m.groups.size(); ++g) {
        const menu::DefinitionGroup& group = m.groups[g];
        // The parser skips this comment. It shows the reader the number that "*2" or parent=2.1
        // refers to.
        out += "\n# group " + std::to_string(g + 1) + "\n";
        out += "group " + quoted(group.name) + " top=" + std::to_string(group.topRow) +
               " help=" + std::to_string(group.helpContext) + " parent=" + std::to_string(group.defaultParentGroup) +
               "." + std::to_string(group.defaultParentItem) + "\n";
        for (const menu::DefinitionItem& item : group.items) {
            // An item with empty text reads back from a file as a single blank, so that blank is
            // listed as "" again.
            out += "  item " + quoted(item.text == " " ? "" : item.text) + " option=" +
                   std::to_string(item.optionNumber) + " lock=" + std::to_string(item.lockGroup) +
                   " help=" + std::to_string(item.helpContext);
            if (item.word37 != 0 || item.word39 != 0)
                out += " words=" + std::to_string(item.word37) + "," + std::to_string(item.word39);
            // The program is quoted because it may hold blanks or "#", as in "DIR /W", which would
            // otherwise end the word or start a comment.
            out += " program=" + quoted(item.program) + "\n";
        }
    }
    return out;
}

// Parses, writes the file image to a local string, reads that image back, then applies checks
// stricter than the menu's own. bytes is emptied first and filled only at the very end, so after
// any error the caller holds an empty string, never a refused menu.
std::string CompileMenuSource(std::string_view source, std::string& bytes) {
    bytes.clear();
    menu::MenuDefinition m;
    if (std::string error = ParseMenuSource(source, m); !error.empty()) return error;
    std::string out;
    if (std::string error = menu::WriteMenuDefinition(m, out); !error.empty()) return error;
    // Only the error of this read matters; the checks below use m, the menu as parsed.
    menu::MenuDefinition check;
    if (std::string error = menu::ReadMenuDefinition(out, check); !error.empty()) return error;
    // The menu tolerates a sub-menu past the last group (it leads to group 1);
    // a menu we write ourselves must name its groups.
    const int groupCount = static_cast<int>(m.groups.size());
    for (std::size_t g = 0; g < m.groups.size(); ++g)
        for (const menu::DefinitionItem& item : m.groups[g].items) {
            const std::string where = "group " + std::to_string(g + 1) + ", item \"" + item.text + "\": ";
            if (item.lockGroup != -1 && (item.lockGroup < 1 || item.lockGroup > 4))
                return where + "lock group " + std::to_string(item.lockGroup) + " (-1 or 1 to 4 allowed)";
            // The empty test must come first, since program[0] is then not a character of the
            // text. With one group, "*5" gives 5 > 1 and is refused.
            if (!item.program.empty() && item.program[0] == '*' && menu::SubMenuGroup(item.program) > groupCount)
                return where + "the sub-menu \"" + item.program + "\" names no group of the menu (1 to " +
                       std::to_string(groupCount) + ")";
        }
    bytes = std::move(out);
    return {};
}

}  // namespace kr::tools
