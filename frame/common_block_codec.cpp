// Byte form of the CommonBlock: a tag, a version, the form, then every variable
// in declared order (integers as 32-bit little-endian, doubles as their 64-bit
// IEEE pattern little-endian, texts as a 32-bit length and their bytes).
#include "frame/common_block_codec.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace kr::frame {
namespace {

// Encoding and decoding share one walk over the block: the two visit functions hand each variable
// to a visitor, which is either the Writer, appending bytes, or the Reader, consuming them and
// throwing Truncated when they run out. The form byte in the header says whether a hand-over
// follows, and the reader's own form decides whether it is kept. The bytes carry no names or type
// marks, so a change of order, type or array size in the lists makes blocks written before it
// unreadable or misread, and needs a new Version.
constexpr std::string_view Tag = "KRCB";
constexpr unsigned char Version = 1;
constexpr unsigned char ShortTag = 'S';
constexpr unsigned char LongTag = 'L';

struct Writer {
    std::string out;
    void put32(std::uint32_t v) {
        // Shifting puts the low byte first whatever the host's byte order: 500 (0x1F4) goes out as
        // F4 01 00 00.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    // Negative values wrap to their 32-bit pattern and come back through the Reader's cast, so -3
    // travels as FD FF FF FF.
    void operator()(const int& v) { put32(static_cast<std::uint32_t>(v)); }
    void operator()(const double& v) {
        auto bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    void operator()(const std::string& s) {
        // The length goes first and there is no terminator, so a text may itself hold zero bytes,
        // as record buffers can.
        put32(static_cast<std::uint32_t>(s.size()));
        out += s;
    }
    template <class T, std::size_t N>
    void operator()(const std::array<T, N>& a) {
        // No element count is written because the type fixes it; nested arrays recurse here until
        // an integer, double or text is reached.
        for (const auto& e : a) (*this)(e);
    }
};

struct Truncated : std::runtime_error {
    Truncated() : std::runtime_error("the shared block is cut short") {}
};

// Each read checks what is left before it moves pos, so pos never passes the end and the unsigned
// subtraction in the checks cannot wrap.
struct Reader {
    std::string_view in;
    std::size_t pos = 0;
    std::uint32_t get32() {
        if (in.size() - pos < 4) throw Truncated();
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
        pos += 4;
        return v;
    }
    void operator()(int& v) { v = static_cast<int>(get32()); }
    void operator()(double& v) {
        if (in.size() - pos < 8) throw Truncated();
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
        pos += 8;
        v = std::bit_cast<double>(bits);
    }
    void operator()(std::string& s) {
        std::uint32_t n = get32();
        // The check comes before the assignment, so a damaged length of billions is refused
        // without a buffer of that size being requested.
        if (in.size() - pos < n) throw Truncated();
        s.assign(in.substr(pos, n));
        pos += n;
    }
    template <class T, std::size_t N>
    void operator()(std::array<T, N>& a) {
        for (auto& e : a) (*this)(e);
    }
};

// Both directions walk the variables through these two lists, so the order in
// which they are written is the order in which they are read.
template <class Block, class V>
void visitSystemAndModule(Block& b, V& v) {
    // Block is a template parameter so that the same list takes a const block when writing and a
    // changeable one when reading.
    v(b.NormalBackground); v(b.Blanks255); v(b.CursorStopLine); v(b.CursorStartLine);
    v(b.KeyCtrlHome); v(b.KeyCtrlLeft); v(b.KeyCtrlRight); v(b.ProcessingDate);
    v(b.KeyDelete); v(b.MessageDelay); v(b.DriveTableOffset); v(b.KeyEnter);
    v(b.KeyEscape); v(b.MarkerForeground); v(b.AttentionForeground);
    v(b.NormalForeground); v(b.KeyEnd); v(b.HighlightForeground); v(b.KeyHome);
    v(b.KeyInsert); v(b.PrintCompanyAddress); v(b.KeyPageDown); v(b.KeyPageUp);
    v(b.PrinterCount); v(b.ModuleCodeList); v(b.CurrentLineForeground);
    v(b.LockWaitCount); v(b.LockRetryLimit); v(b.KeyAltDigit); v(b.StatusText);
    v(b.DataDirectory); v(b.DataRootSuffix); v(b.SubDirectory); v(b.FileDirectory);
    v(b.FileState); v(b.FileName); v(b.RecordBuffer); v(b.BufferLength);
    v(b.OutputPageLength); v(b.PrinterEntry); v(b.PrinterCodes);
    v(b.PrinterPageLength); v(b.RecordLength); v(b.KeyCode); v(b.SystemCode);
    v(b.HelpContext);
    v(b.APInterface); v(b.ARInterface); v(b.CashAccount); v(b.CashAccountCount);
    v(b.LastInterfaceDate); v(b.PRInterface); v(b.SourceSystem);
    v(b.SourceSystemCount); v(b.CompanyName); v(b.CompanyAddress);
    v(b.CompanyCityLine);
}

template <class HandOver, class V>
void visitHandOver(HandOver& h, V& v) {
    v(h.ListingType); v(h.RangeInputLength); v(h.SequenceKeyNumber); v(h.RangeType);
    v(h.RangePosition); v(h.RangeLength); v(h.SequenceNumber); v(h.ProgramTitle);
    v(h.OutputDevice); v(h.PageLength); v(h.LinesPerPage); v(h.RangeDefault);
    v(h.FieldValue); v(h.FieldNumber); v(h.RangeValue); v(h.ReportListingType);
    v(h.WidthMode); v(h.PrinterNumber);
}

}  // namespace

std::string EncodeCommonBlock(const CommonBlock& block, BlockForm form) {
    Writer w;
    w.out.append(Tag);
    w.out.push_back(static_cast<char>(Version));
    w.out.push_back(static_cast<char>(form == BlockForm::Long ? LongTag : ShortTag));
    visitSystemAndModule(block, w);
    if (form == BlockForm::Long) visitHandOver(block.HandOver, w);
    // The text is a member of a local object, which a plain return would copy; the explicit move
    // avoids that.
    return std::move(w.out);
}

std::string DecodeCommonBlock(std::string_view bytes, BlockForm readerForm, CommonBlock& block) {
    // At least six bytes must be present, which makes the version at index 4 and the form at index
    // 5 readable below.
    if (bytes.size() < Tag.size() + 2 || bytes.substr(0, Tag.size()) != Tag)
        return "the shared block has no valid marker";
    if (static_cast<unsigned char>(bytes[Tag.size()]) != Version)
        return "the shared block was written by another version";
    const auto formTag = static_cast<unsigned char>(bytes[Tag.size() + 1]);
    if (formTag != ShortTag && formTag != LongTag) return "the shared block has an unknown form";

    // Decoding fills a local block, so a failure halfway through leaves the caller's block as it
    // was.
    CommonBlock decoded;
    Reader r{bytes, Tag.size() + 2};
    try {
        visitSystemAndModule(decoded, r);
        // The writer's form decides here, not the reader's: a short-form reader must still consume
        // a hand-over, or its bytes would count as trailing.
        if (formTag == LongTag) visitHandOver(decoded.HandOver, r);
    } catch (const Truncated& e) {
        return e.what();
    }
    // Bytes left over mean that writer and reader disagree about the layout, even though each
    // single read succeeded.
    if (r.pos != bytes.size()) return "the shared block has trailing bytes";
    if (readerForm == BlockForm::Short) decoded.HandOver = ReportHandOver{};
    block = std::move(decoded);
    return {};
}

}  // namespace kr::frame
