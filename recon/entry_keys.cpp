// The keys of reconciliation entry: the cursor always in the bank field,
// moving from line to line and page to page, the field edited in overwrite
// or insert mode, F1 to record and Esc to leave.
#include "recon/entry_program.h"

#include "platform/runtime/screen/number_keys.h"
#include "platform/runtime/screen/screen.h"
#include "recon/entry_line.h"

namespace kr::recon {
namespace {

// Width of the bank field. Cursor offsets run from 1 to this value, and each edit below keeps the
// text at this length, padded with blanks.
constexpr int BankLength = 11;

bool isTypedCharacter(unsigned char c) { return c >= 32 && c <= 126; }

}  // namespace

std::string ReconEntryProgram::bankText() const { return pages_.fieldText(BankField, line_); }

// The item of the current line; none on a line past the loaded items.
ReconEntryProgram::LoadedItem* ReconEntryProgram::currentItem() {
    const long n = static_cast<long>(page_ - 1) * EntryLinesPerPage + line_;
    return n >= 1 && n <= static_cast<long>(loaded_.size()) ? &loaded_[static_cast<std::size_t>(n - 1)] : nullptr;
}

// Every change of the bank text is the user's: the book amount it may have
// been copied from is no longer what it holds.
void ReconEntryProgram::setBankText(const std::string& text) {
    if (text != bankText()) changed_ = true;
    pages_.setFieldText(BankField, line_, text);
    if (LoadedItem* item = currentItem()) item->bankIsBook = false;
}

// leaveLine must run while line_ still holds the old line, and enterLine once it holds the new
// one. Asking for the current line only puts the cursor back at offset 1.
void ReconEntryProgram::toLine(int n) {
    if (n == line_) {
        offset_ = 1;
        pages_.PlaceFieldCursor();
        return;
    }
    leaveLine();
    line_ = n;
    enterLine();
}

void ReconEntryProgram::toPage(int target) {
    if (target < 1) {
        toLine(1);
        return;
    }
    pages_.TargetPage = target;
    pages_.ChangePage();
    line_ = 1;
    enterLine();
}

// Typing past the field's end moves to the next line; after line 19 the
// cursor starts again at line 1 of the same page.
void ReconEntryProgram::afterTyping() {
    if (line_ < EntryLinesPerPage) {
        toLine(line_ + 1);
        return;
    }
    leaveLine();
    line_ = 1;
    drawBottomLines();
    enterLine();
}

void ReconEntryProgram::typeCharacter(char c) {
    std::string text = bankText();
    if (!rt::NumberTextFits(rt::KeyMode::Money, rt::TypedFieldText(text, offset_, insert_, c))) {
        rt::RefuseInput(rt::NotANumberText);
        return;
    }
    if (insert_) {
        text.insert(static_cast<std::size_t>(offset_ - 1), 1, c);
        text.resize(BankLength);
        setBankText(text);
        ++offset_;
        prog_.UseReverseColours();
        showField(BankField, line_);
    } else {
        prog_.UseReverseColours();
        if (offset_ == 1) {
            pages_.ClearFieldText();
            text = bankText();
        }
        text[static_cast<std::size_t>(offset_ - 1)] = c;
        setBankText(text);
        rt::PrintAt(5 + line_ - 1, EntryField(BankField).column + offset_ - 1, std::string(1, c));
        ++offset_;
    }
    if (offset_ > BankLength) {
        offset_ = BankLength;
        afterTyping();
        return;
    }
    pages_.PlaceFieldCursor();
}

void ReconEntryProgram::editLoop() {
    for (;;) {
        prog_.KeyReaderModes[0] = static_cast<int>(rt::KeyMode::Money);
        const std::string keyText = prog_.WaitForKey();
        const unsigned char k = keyText.empty() ? 0 : static_cast<unsigned char>(keyText[0]);
        switch (k) {
        case rt::key::Ins: insert_ = !insert_; break;
        case rt::key::Del: {
            std::string text = bankText();
            text.erase(static_cast<std::size_t>(offset_ - 1), 1);
            text += ' ';
            setBankText(text);
            showBankField();
            break;
        }
        case rt::key::Backspace:
            // The rest closes up: a blank inside would split the number.
            if (offset_ > 1) {
                --offset_;
                std::string text = bankText();
                text.erase(static_cast<std::size_t>(offset_ - 1), 1);
                text += ' ';
                setBankText(text);
                showBankField();
            }
            break;
        case rt::key::CtrlLeft:
            if (offset_ > 1) --offset_;
            pages_.PlaceFieldCursor();
            break;
        case rt::key::CtrlRight:
            if (offset_ < BankLength) ++offset_;
            pages_.PlaceFieldCursor();
            break;
        case rt::key::Enter:
            if (bankText() == std::string(BankLength, ' ')) {
                setBankText(pages_.fieldText(5, line_));
                if (LoadedItem* item = currentItem()) item->bankIsBook = true;
                prog_.UseNormalColours();
                showField(BankField, line_);
            }
            if (line_ < EntryLinesPerPage) toLine(line_ + 1);
            break;
        case rt::key::Right:
        case rt::key::Down:
            if (line_ < EntryLinesPerPage) toLine(line_ + 1);
            break;
        case rt::key::Up:
        case rt::key::Left:
            if (line_ > 1) toLine(line_ - 1);
            break;
        case rt::key::Home:
            if (line_ == 1 && offset_ == 1) {
                if (page_ != 1) toPage(1);
            } else {
                toLine(1);
            }
            break;
        case rt::key::End:
            if (line_ == EntryLinesPerPage) {
                if (page_ != lastPage_) toPage(lastPage_);
            } else {
                toLine(EntryLinesPerPage);
            }
            break;
        case rt::key::PgDn: toPage(page_ + 1); break;
        case rt::key::PgUp: toPage(page_ - 1); break;
        case rt::key::F1: process(); break;
        case rt::key::Escape:
            if (page_ != 1)
                toPage(1);
            else
                askAndLeave(changed_);
            break;
        default:
            if (k > rt::key::F1 && k <= rt::key::F10)
                showBankField();
            else if (isTypedCharacter(k))
                typeCharacter(static_cast<char>(k));
            else
                rt::Beep();
            break;
        }
    }
}

}  // namespace kr::recon
