// Reading and writing the menu definition file record by record.
#include "menu/definition/menu_definition.h"

#include "menu/definition/security_records.h"
#include "platform/runtime/values/blank_text.h"

namespace kr::menu {
namespace {

// Converts the menu definition between its file form, a run of 64-byte records, and the structure
// in memory. The records come in a fixed order: one header, then each group's record followed
// directly by its items, with the counts in the header and group records saying how many follow.
// Reading also works out each group's parent from the sub-menu items and then checks the result;
// writing stores only the default parents. Errors are returned as text, and an empty string means
// success.
std::string recordName(std::size_t record, int group, int item) {
    std::string name = "record " + std::to_string(record);
    if (group == 0) return name + " (header)";
    name += " (group " + std::to_string(group);
    if (item > 0) name += ", item " + std::to_string(item);
    return name + ")";
}

class RecordReader {
public:
    // Keeps only a view, so the bytes must outlive the reader and the records it hands out.
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}
    // The next record; empty message when it is there in full.
    std::string next(std::string_view& record, int group, int item) {
        ++number_;
        // Record numbers count from 1: record 3 starts at offset 128.
        const std::size_t at = (number_ - 1) * MdfRecordSize;
        if (at >= bytes_.size())
            return "the file ends before " + recordName(number_, group, item);
        // A cut-off last record is reported apart from a missing one; the subtraction cannot wrap,
        // as the check above ensures that at lies inside the bytes.
        if (bytes_.size() - at < MdfRecordSize)
            return recordName(number_, group, item) + " is incomplete (" + std::to_string(bytes_.size() - at) +
                   " of 64 bytes)";
        record = bytes_.substr(at, MdfRecordSize);
        return {};
    }
    std::size_t number() const { return number_; }

private:
    std::string_view bytes_;
    std::size_t number_ = 0;
};

// Overwrites only the text's own length, so the rest of the field stays as the caller prepared it,
// which is blank. Text that is too long is refused and not cut.
bool putText(std::string& record, std::size_t at, std::size_t width, std::string_view text) {
    if (text.size() > width) return false;
    record.replace(at, text.size(), text);
    return true;
}

// The range is that of a signed 16-bit word; a larger value would come back as another number.
bool putWord(std::string& record, std::size_t at, int value) {
    if (value < -32768 || value > 32767) return false;
    record.replace(at, 2, Int16Bytes(value));
    return true;
}

}  // namespace

// Reads the digits after the star and stops at the first other character: "*12" gives 12, "*3X"
// gives 3, while "*X" and "*0" give 0, meaning no group.
int SubMenuGroup(std::string_view program) {
    if (program.size() < 2 || program[0] != '*') return 0;
    int k = 0;
    for (std::size_t i = 1; i < program.size() && program[i] >= '0' && program[i] <= '9'; ++i) {
        k = k * 10 + (program[i] - '0');
        // Tested after each digit, so k never exceeds 327679 and a long run of digits cannot
        // overflow the int.
        if (k > 32767) return 0;
    }
    return k;
}

// On an error the output keeps whatever was read up to then, so it is usable only when the
// returned text is empty.
std::string ReadMenuDefinition(std::string_view bytes, MenuDefinition& out) {
    out = MenuDefinition();
    RecordReader reader(bytes);
    std::string_view r;
    if (std::string error = reader.next(r, 0, 0); !error.empty()) return error;
    out.title = rt::trimTrailingBlanks(r.substr(0, MdfTextWidth));
    const int groupCount = Int16At(r, 30);
    out.securityNumber = Int16At(r, 32);
    out.headerWord = Int16At(r, 34);
    if (groupCount < 1 || groupCount > MdfMaxGroups)
        return recordName(1, 0, 0) + ": the group count is " + std::to_string(groupCount) + " (1 to " +
               std::to_string(MdfMaxGroups) + " allowed)";
    // All groups are created before the first is read, because an item can set the parent of a
    // group whose record comes later. It also keeps the references to groups valid through the
    // loop.
    out.groups.resize(static_cast<std::size_t>(groupCount));
    for (int g = 1; g <= groupCount; ++g) {
        if (std::string error = reader.next(r, g, 0); !error.empty()) return error;
        DefinitionGroup& group = out.groups[static_cast<std::size_t>(g - 1)];
        const std::size_t groupRecord = reader.number();
        group.name = rt::trimTrailingBlanks(r.substr(0, MdfTextWidth));
        const int itemCount = Int16At(r, 30);
        group.defaultParentGroup = Int16At(r, 32);
        group.defaultParentItem = Int16At(r, 34);
        group.topRow = Int16At(r, 36);
        group.helpContext = Int16At(r, 38);
        if (itemCount < 0 || itemCount > MdfMaxItems)
            return recordName(groupRecord, g, 0) + ": the item count is " + std::to_string(itemCount) + " (0 to " +
                   std::to_string(MdfMaxItems) + " allowed)";
        // No lower group's sub-menu item has led here: the record's defaults.
        if (group.parentGroup < 1 || group.parentItem < 1) {
            group.parentGroup = group.defaultParentGroup;
            group.parentItem = group.defaultParentItem;
        }
        for (int i = 1; i <= itemCount; ++i) {
            if (std::string error = reader.next(r, g, i); !error.empty()) return error;
            DefinitionItem item;
            item.text = rt::trimTrailingBlanks(r.substr(0, MdfTextWidth));
            // A blank text is kept as one blank, never empty; writing it back gives the same blank
            // field.
            if (item.text.empty()) item.text = " ";
            item.optionNumber = Int16At(r, 30);
            item.lockGroup = Int16At(r, 32);
            item.helpContext = Int16At(r, 34);
            // The names of this word and the next follow 1-based positions: offset 36 is byte 37.
            item.word37 = Int16At(r, 36);
            item.word39 = Int16At(r, 38);
            item.program = rt::trimTrailingBlanks(r.substr(40, MdfProgramWidth));
            if (!item.program.empty() && item.program[0] == '*') {
                const int k = SubMenuGroup(item.program);
                if (k < 1)
                    return recordName(reader.number(), g, i) + ": the sub-menu \"" + item.program +
                           "\" names no group number";
                // A group number above the count leads to group 1, item 1 when chosen.
                if (g < k && k <= groupCount) {
                    out.groups[static_cast<std::size_t>(k - 1)].parentGroup = g;
                    out.groups[static_cast<std::size_t>(k - 1)].parentItem = i;
                }
            }
            group.items.push_back(std::move(item));
        }
    }
    // The parents as they came out: each must be 0 (the top) or an item of the menu.
    std::size_t record = 1;
    // Done after all reading, because a default parent may name a later group whose items were not
    // known before.
    for (int g = 1; g <= groupCount; ++g) {
        const DefinitionGroup& group = out.groups[static_cast<std::size_t>(g - 1)];
        // Recounts the record number for messages: with 5 items in group 1, that group is record 2
        // and group 2 is record 8.
        ++record;
        const int p = group.parentGroup;
        if (p < 0 || p > groupCount)
            return recordName(record, g, 0) + ": the parent group " + std::to_string(p) + " is not a group of the menu";
        // Parent 0 is the top, where the parent item has no meaning and is not checked.
        if (p > 0) {
            const int items = static_cast<int>(out.groups[static_cast<std::size_t>(p - 1)].items.size());
            if (group.parentItem < 1 || group.parentItem > items)
                return recordName(record, g, 0) + ": the parent item " + std::to_string(group.parentItem) +
                       " is not an item of group " + std::to_string(p);
        }
        record += group.items.size();
    }
    return CheckGroupCycles(out);
}

// Climbs from every group through its parents until it leaves the range 1 to n. A path without
// repeats leaves after at most n moves, so still being inside after n + 1 means a circle. If
// groups 2 and 3 are each other's parent, the message names group 2.
std::string CheckGroupCycles(const MenuDefinition& menu) {
    const int n = static_cast<int>(menu.groups.size());
    for (int start = 1; start <= n; ++start) {
        int g = start;
        for (int steps = 0; g >= 1 && g <= n; ++steps) {
            if (steps > n)
                return "the parents of the groups lead round in a circle: group " + std::to_string(start) +
                       " never reaches the top menu";
            g = menu.groups[static_cast<std::size_t>(g - 1)].parentGroup;
        }
    }
    return {};
}

// Stops at the first value that does not fit, with the records written so far still in bytes.
// Parents and circles are not checked here; that happens on reading.
std::string WriteMenuDefinition(const MenuDefinition& menu, std::string& bytes) {
    bytes.clear();
    const int groupCount = static_cast<int>(menu.groups.size());
    if (groupCount < 1 || groupCount > MdfMaxGroups)
        return "the menu has " + std::to_string(groupCount) + " groups (1 to 15 allowed)";
    std::string r(MdfRecordSize, ' ');
    if (!putText(r, 0, MdfTextWidth, menu.title)) return "the title is longer than 30 characters";
    if (!putWord(r, 30, groupCount) || !putWord(r, 32, menu.securityNumber) || !putWord(r, 34, menu.headerWord))
        return "a number of the header does not fit 16 bits";
    bytes += r;
    for (int g = 1; g <= groupCount; ++g) {
        const DefinitionGroup& group = menu.groups[static_cast<std::size_t>(g - 1)];
        const std::string where = "group " + std::to_string(g);
        const int itemCount = static_cast<int>(group.items.size());
        if (itemCount > MdfMaxItems) return where + " has " + std::to_string(itemCount) + " items (25 allowed)";
        // The buffer is reused, so it is blanked first; otherwise the end of a longer earlier text
        // would stay behind a shorter one.
        r.assign(MdfRecordSize, ' ');
        if (!putText(r, 0, MdfTextWidth, group.name)) return where + ": the name is longer than 30 characters";
        // The defaults are written, not the parents found through sub-menu items, which the next
        // reading works out again from the items.
        if (!putWord(r, 30, itemCount) || !putWord(r, 32, group.defaultParentGroup) ||
            !putWord(r, 34, group.defaultParentItem) || !putWord(r, 36, group.topRow) ||
            !putWord(r, 38, group.helpContext))
            return where + ": a number does not fit 16 bits";
        bytes += r;
        for (int i = 1; i <= itemCount; ++i) {
            const DefinitionItem& item = group.items[static_cast<std::size_t>(i - 1)];
            const std::string at = where + ", item " + std::to_string(i);
            r.assign(MdfRecordSize, ' ');
            if (!putText(r, 0, MdfTextWidth, item.text)) return at + ": the text is longer than 30 characters";
            // The program starts at 40, behind the text (0-29) and five words (30-39), and its 24
            // characters end the 64-byte record.
            if (!putText(r, 40, MdfProgramWidth, item.program))
                return at + ": the program is longer than 24 characters";
            if (!putWord(r, 30, item.optionNumber) || !putWord(r, 32, item.lockGroup) ||
                !putWord(r, 34, item.helpContext) || !putWord(r, 36, item.word37) || !putWord(r, 38, item.word39))
                return at + ": a number does not fit 16 bits";
            bytes += r;
        }
    }
    return {};
}

}  // namespace kr::menu
