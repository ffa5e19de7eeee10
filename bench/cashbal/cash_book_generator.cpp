// The bench's bank book, drawn from a seeded generator so that every run
// measures the same items.
#include "bench/cashbal/cash_book_generator.h"

#include "platform/runtime/values/mbf.h"

#include <cstdio>
#include <random>

namespace kr::bench {
namespace {

// Builds each amount once in whole cents and writes it three ways: into a fixed-width record, into
// a ledger journal entry and into a running balance per account. Opening balances come first, so
// every item adds to an account that already exists. The small helpers fix field widths and amount
// text.
std::string Padded(std::string text, std::size_t width) {
    // Cuts longer text as well as padding shorter, so the field is exactly `width` bytes.
    text.resize(width, ' ');
    return text;
}

// `width` is only a minimum: a longer number is not cut, so callers keep `n` within it.
std::string Digits(long long n, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, n);
    return buffer;
}

// Cents as the journal writes them: "$-1234.05".
std::string Dollars(long long cents) {
    // The sign is written separately because whole dollars lose it: -5 cents must give "$-0.05".
    const long long whole = (cents < 0 ? -cents : cents) / 100;
    return std::string("$") + (cents < 0 ? "-" : "") + std::to_string(whole) + "." +
           Digits((cents < 0 ? -cents : cents) % 100, 2);
}

}  // namespace

std::string JournalAccount(const std::string& account) { return "Assets:Cash:" + account; }

CashBook GenerateCashBook(int count, unsigned seed) {
    CashBook book;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> accountOf(1, CashAccounts);
    std::uniform_int_distribution<int> systemOf(1, 4);
    std::uniform_int_distribution<int> dayOf(0, 74);  // 01/01/24 to 03/15/24
    std::uniform_int_distribution<long long> centsOf(-250000, 250000);
    book.journal.reserve(static_cast<std::size_t>(count) * 90);
    for (int a = 1; a <= CashAccounts; ++a) {
        const std::string account = "1000" + Digits(a, 4);
        const long long reconciled = 100000LL * a + 17;
        book.accounts.push_back(account + Padded("CASH ACCOUNT " + account, 30) + "123123" +
                                rt::encodeMbfDouble(static_cast<double>(reconciled) / 100) + "   ");
        book.cents[account] = reconciled;
        book.journal += "2023/12/31 Reconciled\n    " + JournalAccount(account) + "  " + Dollars(reconciled) +
                        "\n    Equity:Reconciled\n\n";
    }
    static const int monthStart[] = {0, 31, 60};  // 2024: January, February, March
    for (int n = 1; n <= count; ++n) {
        const std::string account = "1000" + Digits(accountOf(random), 4);
        // The order of the draws is part of the result: moving one changes the whole book for a
        // given seed.
        const int day = dayOf(random);
        const int month = day < 31 ? 1 : day < 60 ? 2 : 3;
        // Day 59 gives 59 - 31 + 1 = February 29, and day 60 gives March 1.
        const int dd = day - monthStart[month - 1] + 1;
        const long long cents = centsOf(random);
        // Wraps at a million, so item 1000000 gets "000000" and the field stays six digits.
        const std::string doc = Digits(n % 1000000, 6);
        const std::string description = "ITEM " + std::to_string(n);
        // 75 bytes in all; the benchmark's SQLite key takes the date at offset 7 and the account
        // at 13.
        book.items.push_back(doc + std::to_string(systemOf(random)) + Digits(month, 2) + Digits(dd, 2) + "24" + account +
                             Padded(description, 30) + rt::encodeMbfDouble(static_cast<double>(cents) / 100) +
                             std::string(8, '\0') + "N" + std::string(7, ' '));
        book.cents[account] += cents;
        book.journal += "2024/" + Digits(month, 2) + "/" + Digits(dd, 2) + " " + description + "\n    " +
                        JournalAccount(account) + "  " + Dollars(cents) + "\n    Income:Bank\n\n";
    }
    return book;
}

}  // namespace kr::bench
