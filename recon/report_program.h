// KRRECRPT, the reconciliation report of one cash account on the report
// output (file 15): the bank side (statement balance and the items the bank
// has not cleared, group by group) and the book side (the last reconciled
// balance, the interface totals and the manual adjustments since), and,
// when both reconciled balances agree and posting was asked for, the
// posting in one record-manager transaction: cleared items deleted, the
// others marked "Y", the cash account's reconciliation date and balance
// stored. The posting meets the items and the cash account as the report
// read them, or it posts nothing.
#pragma once

#include "frame/program.h"
#include "frame/report_pages.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kr::recon {

inline constexpr std::string_view ReportTitle = "Reconciliation Report";
inline constexpr std::string_view PostingText = "POSTING RECONCILIATION RECORDS";

class ReconReportProgram {
public:
    ReconReportProgram();
    int run();

private:
    // printing (report_print.cpp)
    void startUp();
    bool abortRequested();
    void pageFootnote();
    void newPage();
    void print(std::string_view text);
    void readCashAccount();
    bool printBankSide();
    void bankSideItem(const std::string& record);
    void groupHeading(int group);
    void closeGroup();
    bool printBookSide();

    // posting and leaving (report_posting.cpp)
    void post();
    bool postItems();
    bool postCashAccount();
    [[noreturn]] void leave(bool aborted);

    frame::Program prog_;
    frame::CommonBlock& b_;
    std::unique_ptr<frame::ReportWriter> writer_;

    std::string account_;
    std::string reconDate_;      // YYMMDD
    std::string reconSlash_;     // MM/DD/YY
    std::string statementSlash_;
    double statementBalance_ = 0;

    std::string accountRecord_;  // KRACCNT as the report read it
    std::string description_;
    std::string lastDate_;       // MMDDYY
    double lastBalance_ = 0;

    double reconciled_ = 0;
    double groupTotal_ = 0;
    std::array<double, 5> bookTotal_{};
    double bankResult_ = 0;
    bool mismatch_ = false;
    int listedGroup_ = 0;
    bool groupListed_ = false;
    // The account's items up to the reconciliation date as the report read
    // them, by position.
    std::map<std::string, std::string> readItems_;
};

}  // namespace kr::recon
