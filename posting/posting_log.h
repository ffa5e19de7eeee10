// The lines of the "MANUAL TRANSACTION POSTING LOG": the column heading, one
// detail line per transaction (debits in columns 55-66, credits in 68-79,
// both without sign), the totals block, and the closing line of a pass that
// did not complete.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "maint/records/manual_transaction_record.h"

namespace kr::posting {

inline constexpr std::string_view PostingLogTitle = "MANUAL TRANSACTION POSTING LOG";
inline constexpr std::string_view PostingLogColumns =
    "DOC NO.  DATE  TYP       DESCRIPTION          ACCOUNT     DEBIT       CREDIT   ";
inline constexpr int PostingLogWidth = 79;
// The last line of the log, and the screen's message, when the pass was
// rolled back.
inline constexpr std::string_view NothingPostedLine =
    "*** POSTING NOT COMPLETED - NOTHING WAS POSTED, ALL TRANSACTIONS REMAIN ***";

// Running totals of the log, both kept as positive numbers.
struct PostingTotals {
    double debit = 0;
    double credit = 0;
    void add(double amount);
};

// The detail line of one transaction, without line end.
std::string PostingDetailLine(const records::ManualTransactionRecord& transaction);

// The three lines of the totals block.
std::array<std::string, 3> PostingTotalLines(const PostingTotals& totals);

}  // namespace kr::posting
