// Start of reconciliation entry: the hand-over read, the account's items
// loaded into the work file and page 1 shown.
#include "recon/entry_program.h"

#include "frame/file_status.h"
#include "frame/numeric_helpers.h"
#include "frame/range_filter.h"
#include "maint/records/bank_book_item_record.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/amounts.h"
#include "recon/entry_line.h"
#include "recon/recon_values.h"

namespace kr::recon {
namespace {

constexpr double AmountPrecision = 10000;

std::vector<frame::LineEntryField> PageFields() {
    std::vector<frame::LineEntryField> fields;
    for (int f = 1; f <= EntryFieldCount; ++f) {
        const EntryFieldSpec& s = EntryField(f);
        frame::LineEntryField field;
        field.row = 5;
        field.labelColumn = s.column;
        field.dataColumn = s.column;
        field.length = s.length;
        field.start = s.start;
        field.type = s.type;
        fields.push_back(field);
    }
    return fields;
}

}  // namespace

// page_, lastPage_, line_ and offset_ are references into pages_, so assigning them moves the page
// object itself, and pages_ has to be declared before them. The callbacks hold this object's
// address. The current field is set once, to the bank field.
ReconEntryProgram::ReconEntryProgram()
    : prog_("KRRECENT"),
      b_(prog_.block()),
      pages_(prog_, EntryLinesPerPage, PageFields(), EntryLineLength, EntryWorkSlot,
             {[this] { drawEntryScreen(); }, [this](int f, int n, int fg, int bg) {
                  prog_.UseChosenColours(fg, bg);
                  showField(f, n);
              }}),
      page_(pages_.CurrentPage),
      lastPage_(pages_.LastPage),
      line_(pages_.CurrentLine),
      offset_(pages_.CursorOffset) {
    pages_.HelpTexts = {"", std::string(EntryHelpText)};
    pages_.HelpIndex = 1;
    pages_.CurrentField = BankField;
}

int ReconEntryProgram::run() {
    return prog_.run([this] {
        startUp();
        editLoop();
    });
}

void ReconEntryProgram::startUp() {
    prog_.SetProgramTitle(std::string(EntryTitle));
    prog_.ReturnProgram = "KRMENU";
    prog_.WorkSlot = EntryWorkSlot;
    prog_.OpenDataFile(EntryWorkSlot, "KRREC.TMP", frame::PlainRandomFile, 0, EntryWorkRecordLength);
    // Page 1 starts blank because load fills only the lines that have an item.
    for (std::string& l : pages_.PageLines) l.assign(EntryLineLength, ' ');

    frame::ReportHandOver& h = b_.HandOver;
    account_ = HandedOverAccount(h, 4);
    asOf_ = HandedOverYymmdd(h, 6);
    leaveVerifiedOut_ = h.FieldValue[9] == "N";
    keyNumber_ = h.SequenceKeyNumber[1];
    // Both ends of the range are the one account, so the range check in readAccountItems can end
    // the reading behind its last item.
    h.RangeValue[1] = account_;
    h.RangeValue[2] = account_;
    load();
}

// The id is a digit character: '3' picks entry 3. Anything outside '1' to '4' gives an empty name,
// which EntryLine pads to three blanks.
std::string ReconEntryProgram::systemName(char id) const {
    if (id < '1' || id > '4') return "";
    return b_.SourceSystem[static_cast<std::size_t>(id - '0')][2];
}

// Amounts that differ only beyond what the page shows count as equal here. An item dated on the AS
// OF date itself is taken. The test runs again while recording: an item that no longer passes is
// not visited, stays unmet in replaceLoadedItems and so counts as a conflict.
bool ReconEntryProgram::takenByLoad(const std::string& record) const {
    const records::BankBookItemRecord item(record);
    if (leaveVerifiedOut_) {
        // The two amounts as the page would show them.
        const std::string book = pages_.FormatAmountField(item.bookAmount(), AmountPrecision);
        const std::string bank = pages_.FormatAmountField(item.bankAmount(), AmountPrecision);
        if (rt::amountsEqual(frame::NumericValue(book), frame::NumericValue(bank))) return false;
    }
    return !DatedAfter(record.substr(7, 6), asOf_);
}

// Shared by load and replaceLoadedItems, so both passes use the same order and the same selection.
// The reading starts at the first key not below the account and ends at the first status other
// than OK, at a record beyond the range, or when the visitor answers false.
void ReconEntryProgram::readAccountItems(const ItemVisitor& visit) {
    std::string key = account_;
    int status = prog_.PerformFileOperation(ItemSlot, OpGetGreaterOrEqual, key, keyNumber_);
    for (; status == frame::StatusOk; status = prog_.PerformFileOperation(ItemSlot, OpGetNext, key, keyNumber_)) {
        const int match = frame::MatchSelectionRange(b_, 1, ItemSlot);
        if (match == frame::RangeBeyond) return;
        if (match == frame::RangeOutside) continue;
        // The position call returns its four bytes in the same record buffer, so the record is
        // saved first and put back before the visitor runs. It also gets a key of its own, which
        // leaves the key for the next read untouched.
        std::string record = b_.RecordBuffer[ItemSlot];
        if (!takenByLoad(record)) continue;
        std::string positionKey;
        prog_.PerformFileOperation(ItemSlot, OpGetPosition, positionKey, keyNumber_);
        const std::string position = b_.RecordBuffer[ItemSlot].substr(0, 4);
        b_.RecordBuffer[ItemSlot] = record;
        if (!visit(record, position)) return;
    }
}

void ReconEntryProgram::load() {
    long n = 0;
    readAccountItems([&](const std::string& record, const std::string& position) {
        const records::BankBookItemRecord item(record);
        const std::string book = pages_.FormatAmountField(item.bookAmount(), AmountPrecision);
        const std::string bank = pages_.FormatAmountField(item.bankAmount(), AmountPrecision);
        const std::string line = EntryLine(record, systemName(item.systemId()), book, bank);
        ++n;
        // The index is taken before the push, so it is that of the entry about to be added. Item n
        // is loaded_[n - 1] and work line n; currentItem and recordItems count on this.
        loadedAt_[position] = loaded_.size();
        // The bank text is kept as first shown, so that RecordedItem can tell an untouched field
        // from a keyed one.
        loaded_.push_back({record.substr(0, records::BankBookItemRecord::kRecordLength), position, bank});
        pages_.WriteWorkLine(n, line);
        if (n <= EntryLinesPerPage) pages_.line(static_cast<int>(n)) = line;
        return true;
    });
    // Rounded up: 38 items give 2 pages, 40 items give 2 + 1 = 3, and no items still give one
    // blank page.
    lastPage_ = static_cast<int>(n / EntryLinesPerPage) + (n % EntryLinesPerPage != 0 ? 1 : 0);
    if (lastPage_ < 1) lastPage_ = 1;
    for (long r = n + 1; r <= static_cast<long>(lastPage_) * EntryLinesPerPage; ++r)
        pages_.WriteWorkLine(r, std::string(EntryLineLength, ' '));
    page_ = 1;
    line_ = 1;
    offset_ = 1;
    drawEntryScreen();
    pages_.DisplayPageLines();
    drawBottomLines();
    // A refusal says why on the help line until the next key.
    rt::SetRefusalNotice([this](std::string_view reason) {
        if (reason.empty()) {
            drawBottomLines();
            return;
        }
        prog_.UseReverseColours();
        rt::PrintAt(25, 1, rt::FitText(" " + std::string(reason), 79));
        prog_.UseNormalColours();
    });
    // Comes last, once the page and the bottom lines are drawn and line_ and offset_ stand at 1.
    enterLine();
}

}  // namespace kr::recon
