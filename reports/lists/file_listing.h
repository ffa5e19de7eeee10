// KRMLTLST: the five file listings that report selection offers (cash
// accounts, distribution types, manual transactions, distribution to G/L and
// the bank book). The listed file is read in the order of the chosen key
// from the range-1 from value; the records inside the ranges are printed with
// the listing's page heading, group totals and end totals on the report
// output (file 15), and the program leaves through the report-program exit.
#pragma once

#include "frame/program.h"
#include "frame/report_pages.h"
#include "reports/common/report_program_exit.h"

#include <array>
#include <string>
#include <string_view>

namespace kr::lists {

// The slots of the listed files, as the menu keeps them open.
inline constexpr int BankBookSlot = 1;
inline constexpr int CashAccountSlot = 2;
inline constexpr int DistributionTypeSlot = 3;
inline constexpr int DistributionSlot = 4;
inline constexpr int TransactionSlot = 5;

class FileListing {
public:
    FileListing(frame::Program& program, frame::ReportWriter& writer, reports::ReportProgramExit& exit);

    FileListing(const FileListing&) = delete;
    FileListing& operator=(const FileListing&) = delete;

    // The whole listing, then the exit; never returns.
    [[noreturn]] void RunFileListing();

    // Description of a cash account from the block's table, or "Cash Account
    // not on file" and 6 blanks.
    std::string CashAccountDescription(std::string_view account) const;
    // Description of a distribution type from KRTYPE, or "Distribution type
    // not on file".
    std::string DistributionTypeDescription(std::string_view type);

private:
    // Per listing type: start, record and end routines.
    void StartListing();
    void PrintRecord();
    void EndListing();

    void StartCashAccountListing();
    void StartDistributionTypeListing();
    void StartTransactionListing();
    void StartDistributionListing();
    void StartReconciliationListing();
    void PrintCashAccountLine();
    void PrintDistributionTypeLine();
    void PrintTransactionLine();
    void PrintDistributionLine();
    void PrintReconciliationLine();
    void EndDistributionTypeListing();
    void PrintAmountListingTotals();

    // Groups and totals of listings 3 to 5.
    void PrintCashAccountBreak();
    void PrintDistributionTypeBreak();
    void PrintGroupTotals();
    void PrintDocumentTotal();
    void PrintReconciliationTotals(int level);
    void PrintReconciliationGrandTotals();
    void PrintReconciliationBlock(int level);
    std::string DescribeSystemId(std::string_view id) const;
    void AccumulateBySystem(std::string_view id, double book, double bank);

    // Page heading of the listings and the page check for `lines` lines.
    void PrintPageHeading();
    void PageCheck(int lines);
    // Range `range` of the record in the listed slot's buffer.
    int TestRange(int range);
    // A line with `text` from `column` (from 1).
    void PrintAt(int column, std::string_view text);
    void Line(std::string_view text);
    void Text(std::string_view text);
    const std::string& Record() const;

    frame::Program& program_;
    frame::ReportWriter& writer_;
    reports::ReportProgramExit& exit_;
    const frame::ReportHandOver& h_;

    int listedSlot_ = 0;
    std::string heading_;
    std::string rangeFromText_, rangeToText_, range2FromText_, range2ToText_;
    std::string subtitle_;
    bool subtitleOwnLine_ = false;
    double recordCount_ = 0, amountTotal_ = 0;
    double groupCount_ = 0, groupTotal_ = 0;
    int dashColumn_ = 0, totalsColumn_ = 0;
    bool finalFlag_ = false;
    int range1Result_ = 0;

    // Group state of listings 3 to 5.
    std::string lastGroup_;
    bool firstGroupSeen_ = false;
    // Listing 4 by document number: the line left open and its document.
    double documentAmount_ = 0, lastLineAmount_ = 0;
    std::string lastDocument_;
    bool linePrinted_ = false;
    // Listing 5: totals per level (1 report, 2 cash account) and group
    // (0 deposits, 1 A/P, 2 P/R, 3 manual, 4 miscellaneous).
    std::array<std::array<double, 5>, 3> bookTotal_{}, bankTotal_{};
    std::array<double, 3> itemCount_{};
    double runningBook_ = 0, runningBank_ = 0;
    bool differenceMarked_ = false;
};

}  // namespace kr::lists
