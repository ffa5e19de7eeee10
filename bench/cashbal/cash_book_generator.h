// The bench's bank book: twenty cash accounts with their reconciled balances
// and `count` open bank-book items of every source system, dated up to the
// AS OF date, as K/R's records and as a ledger journal of the same amounts.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kr::bench {

inline constexpr int CashAccounts = 20;
inline constexpr const char* AsOf = "031524";

struct CashBook {
    std::vector<std::string> accounts;  // KRACCNT records
    std::vector<std::string> items;     // KRRECON records
    std::string journal;                // the same as a ledger journal
    std::map<std::string, long long> cents;  // each account's cash balance as of AS OF
};

CashBook GenerateCashBook(int count, unsigned seed);

// "Assets:Cash:<account>", the journal's name of a cash account.
std::string JournalAccount(const std::string& account);

}  // namespace kr::bench
