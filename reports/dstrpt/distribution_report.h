// KRDSTRPT's report: every distribution dated on or before the AS OF date,
// by type and account with totals, the recap by account, the G/L
// transactions and, when generating, the purge into the history; one pass
// over KRDIST inside one record-manager transaction, after a counting pass
// when the run's transactions must fit KRGLTRAN's header.
#pragma once

#include "frame/program.h"
#include "frame/report_pages.h"
#include "reports/common/report_program_exit.h"
#include "reports/dstrpt/distribution_history.h"
#include "reports/dstrpt/ledger_interface.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kr::reports {

inline constexpr std::string_view DistributionReportTitle = "K/R DISTRIBUTION TO G/L REPORT";
inline constexpr std::string_view DistributionColumns =
    "ACCOUNT    DOC NO.    DATE    DESCRIPTION                   DEBIT        CREDIT";
inline constexpr std::string_view NoDistributionsText = "NO RECORDS IN DISTRIBUTION FILE";
inline constexpr std::string_view InvalidTypeText = "*** INVALID TYPE ***";
// KRGLTRAN's header counts its records in a 16-bit signed integer: record 1
// and at most 32,766 transactions.
inline constexpr long MaximumLedgerTransactions = 32766;
inline constexpr std::string_view TooManyTransactionsText =
    "MORE THAN 32,766 G/L TRANSACTIONS FOR ONE RUN: CHOOSE AN EARLIER AS OF DATE";
inline constexpr int TypeSlot = 3;
inline constexpr int RecapSlot = 16;
inline constexpr int SortedRecapSlot = 17;
inline constexpr int ChartSlot = 30;

class DistributionReport {
public:
    DistributionReport(frame::Program& program, ReportProgramExit& exit);

    // The whole run; leaves through the report-program exit.
    [[noreturn]] void Run();

    // For tests: the page clock and the key poll of the report writer.
    frame::ReportWriter& writer() { return *writer_; }

private:
    void SetUpDistributionReport();
    void LoadDistributionTypes();
    [[noreturn]] void NoRecords();
    // `text` mid-screen until Esc, then the report-program exit; nothing
    // was purged or written.
    [[noreturn]] void Refuse(std::string_view text);
    long CountLedgerTransactions();
    bool IsSelected(const std::string& record) const;
    void ProcessRecord();
    void PrintTypeBreak(bool final);
    void PrintAccountTotal();
    void PrintDistributionDetail();
    void PrintDistributionGrandTotal();
    void PrintAccountRecap();
    void SortRecapFile();
    void LookUpAccountName(const std::string& account);
    void BeginPurgeTransactions();
    void EndPurgeTransactions();
    void Line(const std::string& text);

    frame::Program& program_;
    ReportProgramExit& exit_;
    std::unique_ptr<frame::ReportWriter> writer_;
    std::unique_ptr<LedgerInterface> ledger_;
    std::unique_ptr<DistributionHistory> history_;

    std::string asOfMmddyy_, asOfYymmdd_;
    bool recapOnly_ = false, generate_ = false;
    std::vector<std::pair<std::string, std::string>> types_;  // [0] the invalid type
    std::size_t typeIndex_ = 0;
    std::string accountName_ = std::string(30, ' ');
    std::string record_;   // the record being reported
    std::string previous_; // type code + account of the last record reported
    double accountDebit_ = 0, accountCredit_ = 0, typeDebit_ = 0, typeCredit_ = 0;
    double reportDebit_ = 0, reportCredit_ = 0;
    long recapCount_ = 0;
    bool started_ = false, processed_ = false;
    std::vector<int> transactionSlots_;
};

}  // namespace kr::reports
