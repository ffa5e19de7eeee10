// The CommonBlock: the variables every program of the module declares in the
// same order and whose values survive chaining, and its report hand-over part.
//
// The block has three parts: the system part, the module part and, in the eight
// report-side programs only, the ReportHandOver. A program that declares the
// shorter block passes the hand-over on zeroed (see common_block_codec.h).
// Arrays keep their declared index ranges (0..n), so index n means the same
// element as everywhere else in the module.
#pragma once

#include <array>
#include <string>

namespace kr::frame {

inline constexpr int SlotCount = 40;

// FileState values of a slot.
inline constexpr int SlotFree = 0;
inline constexpr int RequestRecordFile = -1;   // set before the open: text buffer
inline constexpr int RequestFieldBuffer = -2;  // set before the open: field buffer
inline constexpr int PlainRandomFile = -3;     // plain random file, stays -3 while open
inline constexpr int RecordFileOpen = 1;       // record-manager file with a text buffer

// The report-parameter part of the block (report side only).
struct ReportHandOver {
    int ListingType = 0;
    std::array<int, 3> RangeInputLength{};
    std::array<int, 3> SequenceKeyNumber{};
    std::array<int, 3> RangeType{};
    std::array<int, 3> RangePosition{};
    std::array<int, 3> RangeLength{};
    int SequenceNumber = 0;
    std::string ProgramTitle;
    int OutputDevice = 0;
    int PageLength = 0;
    int LinesPerPage = 0;
    std::array<int, 5> RangeDefault{};
    std::array<std::string, 51> FieldValue{};
    std::array<double, 51> FieldNumber{};
    std::array<std::string, 5> RangeValue{};
    int ReportListingType = 0;
    int WidthMode = 0;
    int PrinterNumber = 0;

    bool operator==(const ReportHandOver&) const = default;
};

struct CommonBlock {
    // ---- system part, in declared order ----
    // The communication area's address is not part of the block: every program
    // attaches the station's area itself at start and never takes it over.
    int NormalBackground = 0;
    std::string Blanks255;
    int CursorStopLine = 0;
    int CursorStartLine = 0;
    std::string KeyCtrlHome;
    std::string KeyCtrlLeft;
    std::string KeyCtrlRight;
    std::string ProcessingDate;
    std::string KeyDelete;
    int MessageDelay = 0;
    int DriveTableOffset = 0;
    std::string KeyEnter;
    std::string KeyEscape;
    int MarkerForeground = 0;
    int AttentionForeground = 0;
    int NormalForeground = 0;
    std::string KeyEnd;
    int HighlightForeground = 0;
    std::string KeyHome;
    std::string KeyInsert;
    int PrintCompanyAddress = 0;
    std::string KeyPageDown;
    std::string KeyPageUp;
    int PrinterCount = 0;
    std::string ModuleCodeList;
    int CurrentLineForeground = 0;
    int LockWaitCount = 0;
    int LockRetryLimit = 0;
    std::array<std::string, 11> KeyAltDigit{};
    std::array<std::string, 101> StatusText{};  // element 0 is ProgramParameter
    std::string DataDirectory;
    std::string DataRootSuffix;
    std::array<std::string, 3> SubDirectory{};
    std::array<std::string, 41> FileDirectory{};  // (0) start drive, (1..40) slots
    std::array<int, 41> FileState{};
    std::array<std::string, 41> FileName{};
    std::array<std::string, 41> RecordBuffer{};
    std::array<int, 41> BufferLength{};
    std::array<int, 3> OutputPageLength{};
    std::array<std::array<std::string, 51>, 3> PrinterEntry{};
    std::array<std::array<std::array<std::string, 51>, 5>, 3> PrinterCodes{};
    std::array<int, 51> PrinterPageLength{};
    std::array<int, 41> RecordLength{};
    std::array<std::string, 20> KeyCode{};
    std::string SystemCode;
    int HelpContext = 0;

    // ---- module part, in declared order ----
    std::string APInterface;
    std::string ARInterface;
    std::array<std::array<std::string, 2>, 501> CashAccount{};
    int CashAccountCount = 0;
    std::string LastInterfaceDate;
    std::string PRInterface;
    std::array<std::array<std::string, 3>, 5> SourceSystem{};
    int SourceSystemCount = 0;
    std::string CompanyName;
    std::string CompanyAddress;
    std::string CompanyCityLine;

    // ---- report side only ----
    ReportHandOver HandOver;

    std::string& ProgramParameter() { return StatusText[0]; }
    const std::string& ProgramParameter() const { return StatusText[0]; }

    bool operator==(const CommonBlock&) const = default;
};

}  // namespace kr::frame
