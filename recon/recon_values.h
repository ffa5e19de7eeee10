// What both reconciliation programs share: their file slots, the cash
// account and dates they take from the report hand-over, and the date test
// of a bank-book item against a limit date.
#pragma once

#include "platform/recman/operations.h"
#include "frame/common_block.h"

#include <string>
#include <string_view>

namespace kr::recon {

// KRRECON and KRACCNT stay open on the menu's slots.
inline constexpr int ItemSlot = 1;
inline constexpr int AccountSlot = 2;

inline constexpr int OpInsert = recman::kOpInsert;
inline constexpr int OpUpdate = recman::kOpUpdate;
inline constexpr int OpDelete = recman::kOpDelete;
inline constexpr int OpGetEqual = recman::kOpGetEqual;
inline constexpr int OpGetNext = recman::kOpGetNext;
inline constexpr int OpGetGreaterOrEqual = recman::kOpGetGreaterOrEqual;
inline constexpr int OpGetPosition = recman::kOpGetPosition;
inline constexpr int LockBias = 200;

// The cash account of FieldValue(first) and FieldValue(first + 1), four
// characters each.
std::string HandedOverAccount(const frame::ReportHandOver& handOver, int first);

// The date of FieldValue(first), (first + 1), (first + 2) (month, day, year,
// two digits each) as YYMMDD and as MM/DD/YY.
std::string HandedOverYymmdd(const frame::ReportHandOver& handOver, int first);
std::string HandedOverSlashDate(const frame::ReportHandOver& handOver, int first);

// Whether a stored MMDDYY date lies after a YYMMDD limit, by four-digit year.
bool DatedAfter(std::string_view mmddyy, std::string_view limitYymmdd);

// "MM/DD/YY" of six stored characters MMDDYY, as they stand.
std::string SlashDate(std::string_view mmddyy);

}  // namespace kr::recon
