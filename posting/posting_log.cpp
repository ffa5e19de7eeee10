// Formatting of the posting log's lines through the run time's pictures.
#include "posting/posting_log.h"

#include "platform/runtime/values/print_picture.h"

#include <cmath>

namespace kr::posting {
namespace {

// Turns a transaction or the running totals into fixed-width log text. The sign of an amount picks
// the debit or credit side and is then dropped, both in the sums that PostingTotals keeps and in
// the column that PostingDetailLine fills.
constexpr std::string_view DetailPicture = "\\    \\ \\\\/\\\\/\\\\ \\\\ \\                      \\ \\  \\-\\  \\ ";
constexpr std::string_view AmountPicture = "#,###,###.##";

}  // namespace

void PostingTotals::add(double amount) {
    // Zero counts as a debit, here and in the detail line.
    if (amount < 0)
        credit += std::fabs(amount);
    else
        debit += std::fabs(amount);
}

std::string PostingDetailLine(const records::ManualTransactionRecord& t) {
    const rt::StoredDate date = t.documentDate();
    const records::AccountNumber account = t.account();
    std::string line = rt::printUsing(
        DetailPicture, {t.documentNo(), std::string(date.month()), std::string(date.day()), std::string(date.year()),
                        t.typeCode(), t.description().substr(0, 24), std::string(account.mainPart()),
                        std::string(account.subPart())});
    const double amount = t.amount();
    // The text part takes 54 columns and an amount 12. The 13 blanks step over the debit column
    // and the gap behind it, so a credit line ends at column 79 and a debit line at 66.
    if (amount < 0) line += std::string(13, ' ');
    line += rt::printUsing(AmountPicture, {std::fabs(amount)});
    return line;
}

std::array<std::string, 3> PostingTotalLines(const PostingTotals& totals) {
    return {std::string(54, ' ') + "------------ ------------",
            std::string(30, ' ') + "<< TOTALS >>" + std::string(12, ' ') +
                rt::printUsing("#,###,###.## #,###,###.##", {std::fabs(totals.debit), std::fabs(totals.credit)}),
            std::string(54, ' ') + "============ ============"};
}

}  // namespace kr::posting
