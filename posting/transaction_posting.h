// KRTPOST's posting pass: every manual transaction of KRTRAN (slot 5) becomes
// one distribution record in KRDIST (slot 4) and one bank-book item in
// KRRECON (slot 1), gets one line of the posting log, and KRTRAN is emptied.
// The whole pass is one record-manager transaction, begun before the first
// read of KRTRAN: a pass that is interrupted or refused leaves the three files
// as they were, its log ends with a line saying that nothing was posted, and
// the next run posts every transaction once. A batch that another station
// records while the pass runs waits for it and stays for the next posting.
#pragma once

#include "frame/program.h"
#include "frame/report_pages.h"
#include "posting/pass_transaction.h"
#include "posting/posting_log.h"

#include <string>

namespace kr::posting {

inline constexpr int ReconSlot = 1;
inline constexpr int DistSlot = 4;
inline constexpr int TranSlot = 5;
inline constexpr std::string_view NothingToPostText = "No Transactions to post!";

class TransactionPosting {
public:
    enum class Outcome { NothingToPost, Posted, NothingPosted };

    // `log` prints on the report output the output selection opened;
    // `linesPerPage` is the selection's usable lines.
    TransactionPosting(frame::Program& program, frame::ReportWriter& log, int linesPerPage);

    // The pass, up to the finished report; the caller's exit follows.
    Outcome PostManualTransactions();

    const PostingTotals& totals() const { return totals_; }
    long posted() const { return posted_; }

private:
    void ShowPostingProgress();
    void PrintDetail(const records::ManualTransactionRecord& transaction);
    void PrintTotals();
    void FinishLog();
    void WaitForEnter();
    void ReportNothingToPost();
    // False when the pass had to be rolled back.
    bool ClearDataFile(int slot);
    bool PurgeDataFileRecords(int slot);
    // Rolls the pass back after a refused write and says so.
    void RefusePass(const std::string& what, int status);
    void NoteNothingPosted(bool leaving);

    frame::Program& p_;
    frame::ReportWriter& log_;
    int linesPerPage_;
    PassTransaction pass_;
    PostingTotals totals_;
    long posted_ = 0;
    double purgeCounter_ = 0;
    bool logFailed_ = false;  // the log refused its nothing-posted line
};

}  // namespace kr::posting
