// The field editor of the parameter screen: moving between fields with the
// checks on the field just left, the blank-date and blank-account rules,
// typing in overtype and insert mode, the action bar by F9, F10 and Alt
// keys, F1 to process or act and Esc to leave.
#include "rptsel/report_selection.h"

#include "frame/normalise_key.h"
#include "frame/numeric_helpers.h"
#include "platform/runtime/screen/number_keys.h"
#include "platform/runtime/screen/screen.h"
#include "rptsel/typed_text.h"

namespace kr::rptsel {

namespace {

// An empty string counts as blank too, since nothing in it differs from a space.
bool AllBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

bool IsAltKey(unsigned char c) { return c >= rt::key::AltBase + 16 && c <= rt::key::AltBase + 50; }

// The action letter of an Alt key; 0 for a key that names no action.
char AltKeyLetter(unsigned char c, int processAltScan, char processLetter) {
    // The fixed letters are tried first, so a process key whose code is also listed here gives the
    // listed letter. The process key's code differs by report and can't be a case label, so it is
    // compared after the switch.
    switch (c) {
        case 219: return 'A';
        case 235: return 'C';
        case 212: return 'I';
        case 221: return 'D';
        case 222: return 'F';
        case 227: return 'L';
        case 238: return 'N';
        case 214: return 'P';
        default: break;
    }
    return c == rt::key::AltBase + processAltScan ? processLetter : 0;
}

// The index plus one is the number kept in currentAction: 'A' is 1, 'C' is 2, 'P' is 8. The ninth
// place holds 0 because its letter depends on the report; the lookup takes processLetter() for
// action 9 instead. Reordering the letters would break the tests for actions 1 and 2 at F1.
constexpr char ActionLetters[9] = {'A', 'C', 'D', 'I', 'F', 'L', 'N', 'P', 0};

}  // namespace

// Runs until F1 or Esc and returns that key. Each outer pass enters field cf; the inner loop then
// takes keys until a case sets leave, having chosen the next cf and backward. Those two steer the
// next enterField, whose checks look at the fields just before cf.
unsigned char ReportSelection::EditParameterFields() {
    DrawParameterBottomLines();
    p.UseReverseColours();
    // Field 1 is the action field, so editing begins at field 2. The request to start on a
    // run-time field holds for one call: it is cleared whether or not runtimeField was in range.
    cf = 2;
    if (startOnRuntimeField && runtimeField >= 2 && runtimeField <= t.count) cf = runtimeField;
    startOnRuntimeField = false;
    backward = false;
    const int N = t.count;

    // The six-character date from month part m, the eight-character account
    // from first part a.
    auto dateBlank = [&](int m) { return AllBlank(screenImage.substr(static_cast<std::size_t>(t[m].position - 1), 6)); };
    auto accountBlank = [&](int a) {
        return AllBlank(screenImage.substr(static_cast<std::size_t>(t[a].position - 1), 8));
    };
    // Takes the highlight off a field about to be left. It works on cf, so it has to run before cf
    // is changed.
    auto release = [&] {
        const FieldDefinition& d = t[cf];
        p.UseReverseColours();
        rt::PrintAt(d.row, d.labelColumn, d.label);
        p.UseNormalColours();
        showText(cf);
        p.UseReverseColours();
    };
    // pos counts from 1, so pos 1 stands on inputColumn itself. The column is held within 1 to 80.
    auto placeCursor = [&](int pos) {
        const FieldDefinition& d = t[cf];
        rt::MoveCursor(d.row, std::max(1, std::min(80, d.inputColumn + pos - 1)));
        p.UseReverseColours();
        rt::ShowCursor(b.CursorStartLine, b.CursorStopLine);
    };
    // The blank-date and blank-account rules on entering field cf.
    auto enterBlankRules = [&] {
        // Going back, the second part of a blank account is passed over: the cursor lands on the
        // first part, where the whole account can be typed.
        if (backward && t.role(cf - 1) == RoleAccountRangePart && accountBlank(cf - 1)) --cf;
        if (t.role(cf) == RoleAccountRangePart && accountBlank(cf)) {
            // The template is painted on the screen only. screenImage keeps its blanks, so
            // accountBlank still holds when the next key is handled.
            p.UseHighlightColours();
            rt::PrintAt(t[cf].row, t[cf].inputColumn, BlankAccountTemplate);
        }
        if (backward) {
            // Going back into a blank date lands on its month. With a date in fields 8, 9 and 10,
            // Left from field 11 gives cf = 10; field 8 is the month two places before, so cf
            // becomes 8.
            const int month = t.role(cf - 1) == RoleMonth ? cf - 1 : t.role(cf - 2) == RoleMonth ? cf - 2 : 0;
            if (month != 0 && dateBlank(month)) cf = month;
        }
        if (t.role(cf) == RoleMonth && dateBlank(cf)) {
            p.UseHighlightColours();
            rt::PrintAt(t[cf].row, t[cf].inputColumn, BlankDateTemplate);
        }
        p.UseReverseColours();
    };
    // Entering field cf: the checks on the field before it.
    auto enterField = [&] {
        if (cf > N) cf = 2;
        // The check routines expect cf to stand just past the field they look at, which is why
        // they run after cf has moved. Going backward skips this, so a user can step back out of
        // an unfinished field.
        if (!backward && IsRangeRole(t.role(cf - 1))) ConvertRangeField();
        const int before = cf;
        enterBlankRules();
        if (cf != before && !backward && IsRangeRole(t.role(cf - 1))) ConvertRangeField();
        // With an account in fields 4 and 5, arriving at 5 normalises part 4; arriving at 6
        // normalises part 5 and then looks up all eight characters. The lookup must come second,
        // as it compares the normalised text. If it refuses, it sets cf back to 4, and highlight
        // then shows that field.
        if (t.role(cf - 2) == RoleCashAccount || t.role(cf - 1) == RoleCashAccount) {
            NormaliseAccountPart(cf - 1);
            if (t.role(cf - 2) == RoleCashAccount) CheckCashAccount();
        } else if (!backward && IsAnswerRole(t.role(cf - 1))) {
            // A refused answer moves cf back by one, so the user stays on the field that was
            // wrong.
            CheckAnswerField();
        }
        p.UseReverseColours();
    };
    auto highlight = [&] {
        // Continuation fields share the label of an earlier field, so the walk goes back to the
        // field that owns it, stopping at field 2 at the latest.
        int head = cf;
        while (head > 2 && t[head].continuation == 1) --head;
        const FieldDefinition& hd = t[head];
        const FieldDefinition& d = t[cf];
        p.UseHighlightColours();
        if (!hd.label.empty()) rt::PrintAt(hd.row, hd.labelColumn, hd.label);
        // At least 11 columns are wiped so that a longer text painted here, such as a template,
        // leaves nothing behind the value. The year of a range date has a range role too but is
        // just the end of the date, so it is left out.
        if (IsRangeRole(d.role) && !t.isYearPart(cf))
            rt::PrintAt(d.row, d.inputColumn, std::string(static_cast<std::size_t>(std::max(11, d.length)), ' '));
        p.UseReverseColours();
        showText(cf);
    };
    // Leaving field cf forward; past the last field the checks of the last
    // field run and the cursor wraps to field 2 unless they refuse.
    auto forward = [&] {
        // Inside the screen only cf moves, and enterField runs the checks on the next pass.
        backward = false;
        if (cf < N) {
            ++cf;
            return;
        }
        // After a wrap to field 2, enterField would look at field 1 and miss the last field, so
        // its checks run here with cf one past it. With N = 13 and a blank answer in field 13, cf
        // becomes 14, CheckAnswerField refuses and sets cf to 13, and the wrap below is not taken.
        cf = N + 1;
        refusal = false;
        if (IsAnswerRole(t.role(N))) {
            CheckAnswerField();
        } else if (t.role(N) == 2 || t.role(N) == 4) {
            ConvertRangeField();
        }
        if (cf > N) cf = 2;
    };
    auto currentGroup = [&] {
        // Picks the last group that starts at or before cf, which relies on the groups being in
        // ascending order of first field.
        int g = 1;
        for (int i = 1; i <= t.groupCount; ++i)
            if (t.groups[static_cast<std::size_t>(i)].first <= cf) g = i;
        return g;
    };

    // The fields that take "!", "@" or "?" besides numbers check what is
    // typed themselves (ParameterTextFits): the key reader lets every key
    // through.
    p.KeyReaderModes[0] = static_cast<int>(rt::KeyMode::Any);
    p.KeyReaderModes[1] = altScan;
    // A refusal says why on the legend's row until the next key (not while
    // a saved set is run without the screen).
    rt::SetRefusalNotice([this](std::string_view reason) {
        if (preparedFlag) return;
        if (reason.empty()) {
            DrawParameterBottomLines();
            return;
        }
        p.UseReverseColours();
        rt::PrintAt(25, 1, std::string(79, ' '));
        rt::PrintAt(25, 1 + frame::CentreColumn(80, reason), reason);
    });
    // The field was reached by the date part before it filling itself, and
    // nothing was typed in it yet.
    bool slashIgnorable = false;
    // pos and insert are set anew on each pass, so insert mode ends when a field is left.
    for (;;) {
        enterField();
        highlight();
        int pos = 1;
        bool insert = false;
        bool leave = false;
        while (!leave) {
            const FieldDefinition& d = t[cf];
            placeCursor(pos);
            // Read as unsigned because Alt key codes lie above 127 and would be negative in a
            // signed char.
            const auto key = static_cast<unsigned char>(p.WaitForKey()[0]);
            lastKey = key;
            // The permission to ignore a "/" lasts for one key: it is copied and cleared before
            // the key is handled, so any other key ends it.
            const bool slashIgnored = slashIgnorable;
            slashIgnorable = false;
            if (IsAltKey(key)) {
                const char letter = AltKeyLetter(key, altScan, report->processLetter());
                // The loop runs on after a match, so the highest number wins: if the process
                // letter is also 'P', action 8 is set first and then 9. The field and cursor
                // position stay as they are.
                for (int a = 1; a <= 9 && letter != 0; ++a) {
                    const char actionOf = a == 9 ? report->processLetter() : ActionLetters[a - 1];
                    if (actionOf == letter) {
                        currentAction = a;
                        HighlightCurrentAction();
                    }
                }
                continue;
            }
            switch (key) {
                case rt::key::Enter:
                case rt::key::Down:
                case rt::key::Right: {
                    // Enter or Down on a blank account leaves both parts blank and goes past them,
                    // from field 4 to 6. Right is excluded so that it can still step into the
                    // second part.
                    if (d.role == RoleAccountRangePart && accountBlank(cf) && key != rt::key::Right) {
                        release();
                        cf += 2;
                        backward = false;
                        if (cf > N)
                            cf = 2;
                        else
                            ConvertRangeField();
                        leave = true;
                        break;
                    }
                    if (d.role == RoleMonth && dateBlank(cf)) {
                        const bool rangeDate = IsRangeRole(t.role(cf + 2));
                        // Enter or Down on a blank date fills in today, cut from the MMDDYY text
                        // two characters at a time, and skips its three parts, from field 8 to 11.
                        if (key != rt::key::Right) {
                            setText(cf, today.substr(0, 2));
                            setText(cf + 1, today.substr(2, 2));
                            setText(cf + 2, today.substr(4, 2));
                            ShowDateParts(cf);
                            cf += 3;
                            backward = false;
                            if (cf > N) cf = 2;
                            leave = true;
                            break;
                        }
                        // Right leaves a blank range date blank, as an open bound, and passes over
                        // it. In a date outside a range, Right goes on to the day like any other
                        // move.
                        if (rangeDate) {
                            cf += 3;
                            backward = false;
                            if (cf > N)
                                cf = 2;
                            else
                                ConvertRangeField();
                            leave = true;
                            break;
                        }
                    }
                    release();
                    forward();
                    leave = true;
                    break;
                }
                case rt::key::Left:
                case rt::key::Up:
                    release();
                    // At field 2 the cursor stays, as field 1 is not edited here.
                    if (cf > 2) --cf;
                    backward = true;
                    leave = true;
                    break;
                case rt::key::Home:
                    release();
                    cf = 2;
                    backward = false;
                    leave = true;
                    break;
                case rt::key::End:
                    release();
                    // When the screen ends in a date, End goes to its month: with N = 13 that is
                    // field 11.
                    cf = t.isYearPart(N) ? N - 2 : N;
                    backward = false;
                    leave = true;
                    break;
                case rt::key::PgDn: {
                    release();
                    const int g = currentGroup();
                    // The groups form a ring: PgDn from the last goes to the first, and PgUp from
                    // the first to the last.
                    cf = t.groups[static_cast<std::size_t>(g < t.groupCount ? g + 1 : 1)].first;
                    backward = false;
                    leave = true;
                    break;
                }
                case rt::key::PgUp: {
                    release();
                    const int g = currentGroup();
                    cf = t.groups[static_cast<std::size_t>(g > 1 ? g - 1 : t.groupCount)].first;
                    backward = true;
                    leave = true;
                    break;
                }
                case rt::key::Ins: insert = !insert; break;
                case rt::key::Backspace:
                    // Backspace steps back and then deletes as Del does. With "1234" and pos 3,
                    // pos becomes 2, the "2" is erased and a blank added, giving "134 ". The added
                    // blank keeps the field at its full length in the image.
                    if (pos == 1) break;
                    --pos;
                    [[fallthrough]];
                case rt::key::Del: {
                    std::string v = text(cf);
                    v.erase(static_cast<std::size_t>(pos - 1), 1);
                    v.push_back(' ');
                    setText(cf, v);
                    showText(cf);
                    break;
                }
                case rt::key::CtrlLeft:
                    if (pos > 1) --pos;
                    break;
                case rt::key::CtrlRight:
                    if (pos < d.length) ++pos;
                    break;
                case rt::key::Escape:
                    release();
                    return key;
                case rt::key::F1: {
                    release();
                    // Add, change and process need complete fields; the other actions return
                    // without these checks. On a refusal cf already names the field at fault, so
                    // leaving the inner loop puts the cursor there.
                    if (currentAction == 1 || currentAction == 2 || currentAction == processAction()) {
                        ValidateAllFields();
                        if (refusal) {
                            backward = false;
                            leave = true;
                            break;
                        }
                    }
                    if (t[2].type == TypeText) {
                        const std::string normal = frame::Program::NormaliseKeyField(text(2));
                        // The normalised key replaces the typed one in the image unless it is
                        // zeros only; then the text stays as typed.
                        if (!frame::IsZerosOnly(normal)) {
                            setText(2, normal);
                            p.UseNormalColours();
                            showText(2);
                        }
                    }
                    p.UseReverseColours();
                    return key;
                }
                case rt::key::F1 + 1: {
                    // The image is blanked before painting, since the screen is drawn from it. The
                    // remembered key is reset along with it, so that no earlier key outlives the
                    // cleared fields.
                    screenImage.assign(ImageLength, ' ');
                    PaintParameterScreen();
                    DrawParameterBottomLines();
                    keyText = savedKeyText = std::string(30, ' ');
                    keyNumber = savedKeyNumber = 0;
                    MarkKeyLabels();
                    cf = 2;
                    backward = false;
                    leave = true;
                    break;
                }
                case rt::key::F1 + 8:
                case rt::key::F10:
                    // The nine actions form a ring: F10 goes from 9 to 1, F9 from 1 to 9.
                    currentAction = key == rt::key::F10 ? (currentAction == 9 ? 1 : currentAction + 1)
                                                        : (currentAction == 1 ? 9 : currentAction - 1);
                    HighlightCurrentAction();
                    break;
                default:
                    if (key >= rt::key::F1 && key <= rt::key::F1 + 7) {
                        release();
                        highlight();
                        break;
                    }
                    // Only codes 32 to 127 count as typed characters; other keys without a case do
                    // nothing.
                    if (key < 32 || key >= 128) break;
                    const int month = DateMonthOf(t, cf);
                    if (key == '/' && month != 0) {
                        // "/" ends a date part: padded ("5" becomes "05") and
                        // left as if its last place had been typed.
                        if (slashIgnored) break;
                        // A part that can't be padded keeps its text, and the date check judges it
                        // later.
                        setText(cf, rt::PaddedDatePart(text(cf)).value_or(text(cf)));
                        release();
                        forward();
                        leave = true;
                        break;
                    }
                    // The new text is built and tested before it is stored, so a refused key
                    // changes neither the field nor pos.
                    const std::string v = rt::TypedFieldText(text(cf), pos, insert, static_cast<char>(key));
                    if (!ParameterTextFits(t, cf, v)) {
                        rt::RefuseInput(rt::NotANumberText);
                        break;
                    }
                    setText(cf, v);
                    p.UseReverseColours();
                    showText(cf);
                    ++pos;
                    if (pos > d.length) {
                        // next is noted first because forward may wrap cf. Typing "07" as the
                        // month moves on to the day by itself; the "/" typed next is then dropped,
                        // where it would otherwise end the empty day and move on to the year.
                        const int next = cf + 1;
                        release();
                        forward();
                        leave = true;
                        // The "/" a user types out of habit after a part that
                        // moved on by itself is not taken as an empty part.
                        slashIgnorable = month != 0 && DateMonthOf(t, next) == month && cf == next;
                    }
                    break;
            }
        }
    }
}

}  // namespace kr::rptsel
