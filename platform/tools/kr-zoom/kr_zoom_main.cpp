// kr-zoom: compiles plain text zoom sources into a zoom definition file, the
// record-manager file the zoom window reads its look-ups from (KRZOOM.ZDF,
// SXZOOM.ZDF in the resource directory).
//
//   kr-zoom OUTPUT.ZDF SOURCE...
//
// OUTPUT is a host path, "DIRECTORY/NAME.ZDF": the file NAME.ZDF of the
// record-manager database of DIRECTORY is created (or emptied) and filled
// with the records of all the sources, in one transaction. Nothing is
// written when a source is at fault. Errors go to standard error with exit
// status 2.
//
// Source syntax, one statement per line; "#" outside a quoted text starts a
// comment; blank lines are ignored. Texts are in double quotes (a backslash
// before a double quote or a backslash stands for that character), written in
// UTF-8 and stored in code page 437 (box characters such as │ and ║
// included). Names are words or quoted texts.
//
//   zoom NAME definition=DEFINITION window=TOP,LEFT,WIDTH,LINES [title="TEXT"]
//         a reference record: the zoom name a program passes (20 characters;
//         "KRMAINT 002000002": the program's name padded to 8, the screen or
//         entry mode in 3 digits, "000", the field number in 3 digits), the
//         definition to use, where the window stands (its top row and left
//         column, its width with the frame, its list lines, 1 to 20: the
//         window takes LINES + 6 rows) and its title (40 characters; empty:
//         the definition's).
//   definition NAME file=FILE window=TOP,LEFT,WIDTH,LINES [key=N]
//              [title="TEXT"] [scan] [upper]
//         a definition record and the lines below it: the data file (a DOS
//         name, 12 characters, found by the data-file location rule; a
//         program may name another one), the window used when the definition
//         is opened directly, the key the file is read by (default 0), the
//         title, "scan" to restrict by reading past the records outside the
//         restriction instead of by key range (the window then has no typed
//         search), "upper" to upper-case the typed search text.
//   heading "TEXT"
//         the heading line over the list (several heading lines are joined);
//         a "│" or "║" in it meets the frame with a junction.
//   display FIELD     one field of each list line, in order
//   return FIELD      one field of the value handed back, in order
//   restrict FIELD    one field of the line a restriction value is compared with
//
// FIELD is one of
//   text POSITION LENGTH ["PICTURE"] [keep]
//         bytes of the record from POSITION (from 1); with a picture each "#"
//         takes the next character and every other character is copied; the
//         value's trailing blanks go first unless "keep" is given.
//   integer POSITION LENGTH "PICTURE"    a binary integer of 1, 2 or 4 bytes
//   floating POSITION LENGTH "PICTURE"   a stored single (4) or double (8)
//   numeric POSITION LENGTH "PICTURE"    a number written as text
//   literal "TEXT"                       the text itself
//   position                             the record's 4-byte position
// followed by [separator=single|double|blank|none]: " │ ", " ║ ", " " or
// nothing after the field (the last field's separator is dropped). The
// default is single for display fields and none for return and restrict
// fields. Numbers use pictures of "#", an optional "." and literal
// characters, one position wider than the widest number.
//
// Checked before anything is written: every statement as above, each window
// on the screen, a name used twice, a zoom naming a definition that no source
// gives, a definition without a display or a return field, and the heading and
// lists fitting the 1008-byte record.
#include "platform/tools/kr-zoom/zoom_source.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int fail(const std::string& message) {
    std::cerr << "kr-zoom: " << message << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return fail("usage: kr-zoom OUTPUT.ZDF SOURCE...");
    const std::string output = argv[1];
    kr::tools::ZoomSource source;
    for (int i = 2; i < argc; ++i) {
        std::string text;
        if (!readFile(argv[i], text)) return fail(std::string("cannot read ") + argv[i]);
        if (std::string error = kr::tools::ParseZoomSource(text, argv[i], source); !error.empty()) return fail(error);
    }
    std::vector<std::string> records;
    if (std::string error = kr::tools::ZoomFileRecords(source, records); !error.empty()) return fail(error);
    if (std::string error = kr::tools::WriteZoomFile(output, records); !error.empty()) return fail(error);
    return 0;
}
