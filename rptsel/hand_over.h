// Report selection's hand-over to the program it chains: the parameter screen
// copied into the ReportHandOver, the Process action, and the exit that
// starts the chosen program.
//
// What the chained program finds in the ReportHandOver when it starts:
//
//   ListingType = ReportListingType: 1, 2, 3 for reports 1 to 3 (the cash
//     account, distribution type and manual transaction listings), 1 for
//     report 7 (KRTRNENT correction), 5 for report 9, 4 for report 10; for
//     reports 4, 5, 6 and 8 the value the block started with (0 after the
//     menu).
//   SequenceNumber      the chosen sequence, 1..count (1 for report 5).
//   SequenceKeyNumber(1) the record-manager key of the sequence (0 for 5).
//   Range slot 1 (RangePosition/Length/Type/InputLength(1)) = the chosen
//     sequence; range slot 2 as below; RangeValue(1..2) from/to of range 1,
//     RangeValue(3..4) from/to of range 2, in the record's format (text as
//     typed and normalised, account 8 characters, date YYMMDD), with
//     RangeDefault(k) = 1 for a bound left blank (value blanks for a
//     beginning, "z"s for an ending). Reports 5, 6 and 8 write no RangeValue;
//     without a second range on the screen elements 3 and 4 keep what they
//     held.
//   FieldValue(1) = "O" after the parameter screen ("M" for reports 7 and 8),
//     "I" when a saved set ran without the screen. FieldValue(2) the set's
//     key, FieldValue(3) its description; answers upper-cased; a non-range
//     date typed "@" holds today's date. FieldNumber(f) only for report 6's
//     BALANCE (f = 9). Elements past the report's last field keep what they
//     held.
//   ProgramTitle = the report's title, + " BY: " + the sequence name when the
//     report has more than one sequence.
//   OutputDevice, PageLength, LinesPerPage, WidthMode, PrinterNumber from the
//     output selection (plain file 15 open on the output); reports 7 and 8
//     leave them as they were.
//
// FieldValue indices and range slots by program:
//
//   KRMLTLST report 1, cash accounts (range 1: pos 1, len 8, type 6, key 0):
//     4+5 beginning cash account (4 + 4 characters), 6+7 ending.
//   KRMLTLST report 2, distribution types (range 1: pos 1, len 2, type 3,
//     key 0): 4 beginning type key, 5 ending.
//   KRMLTLST reports 3 (manual trans, listing 3), 9 (reconciliation, 5), 10
//     (distribution to G/L, 4) and KRTRNENT report 7 (correction, 1):
//     sequence 1 "DOCUMENT NO." (range 1: pos 1, len 6, type 3, key 0):
//       4 beginning document number, 5 ending; range 2 is set (below) but not
//       on the screen, RangeValue(3..4) keep what they held.
//     reports 3, 7 sequence 2 (key 1, range 1: pos 45, len 8, type 6;
//       range 2: pos 7, len 6, type 5) and report 9 sequence 2 (key 1,
//       range 1: pos 14, len 8, type 6; range 2: pos 8, len 6, type 5):
//       4..7 beginning and ending account in parts; 8, 9, 10 beginning date
//       month, day, year; 11, 12, 13 ending date.
//     reports 3, 7 sequence 3 (key 2, range 1: pos 45, len 8, type 6;
//       range 2: pos 1, len 6, type 3) and report 9 sequence 3 (key 2,
//       range 1: pos 14; range 2: pos 1, len 6, type 3):
//       4..7 accounts in parts; 8 beginning document number, 9 ending.
//     report 9 sequence 4 (key 3, range 1: pos 14, len 8, type 6; range 2:
//       pos 7, len 1, type 3): 4..7 accounts in parts; 8 beginning system
//       id, 9 ending.
//     report 10 sequence 2 "TYPE/CASH ACCOUNT" (key 1, range 1: pos 7,
//       len 2, type 3; range 2: pos 39, len 8, type 6): 4 beginning type,
//       5 ending; 6..9 beginning and ending cash account in parts.
//     (sequence 1 of reports 9 sets range 2 to pos 7, len 1, type 3; of
//     reports 3 and 7 to pos 1, len 6, type 3; of report 10 to pos 39, len 8,
//     type 6.)
//   KRCSHBLD report 4 (key 1, range 1: pos 45, len 8, type 6; range 2 type 3):
//     4..7 beginning and ending account in parts; 8, 9, 10 AS OF DATE month,
//     day, year; 11 SUMMARY or DETAIL "S" or "D".
//   KRDSTRPT report 5 (no sequence: key 0, range 1 all 0, range 2 type 3):
//     4, 5, 6 AS OF DATE; 7 PRINT THE RECAP ONLY "Y"/"N"; 8 GENERATE G/L
//     INTERFACE "Y"/"N".
//   KRRECRPT report 6 (key 3, range 1: pos 45, len 8, type 6; range 2 type 3):
//     4+5 CASH ACCOUNT in parts; 6, 7, 8 first DATE; 9 BALANCE as typed
//     (11 characters) with its value in FieldNumber(9); 10, 11, 12 second
//     DATE; 13 POST IF IN BALANCE "Y"/"N".
//   KRRECENT report 8 (key 1 by "DATE", 2 by "DOCUMENT NO."; range 1: pos 14,
//     len 8, type 3; range 2 type 3): 4+5 CASH ACCOUNT TO RECONCILE in parts;
//     6, 7, 8 AS OF DATE; 9 PREVIOUSLY VERIFIED TRANS. "Y"/"N".
#pragma once

#include "frame/common_block.h"
#include "rptsel/field_table.h"

#include <string>

namespace kr::rptsel {

// Fields 1 to the table's count of the screen image into FieldValue (answers
// upper-cased) and, for the fields that are not text, FieldNumber.
void CollectHandOverValues(const FieldTable& table, const std::string& image, frame::ReportHandOver& h);

// A non-range date whose month part was typed "@" gets today's date
// (`today` MMDDYY) in its three FieldValue elements.
void FillTodayIntoDates(const FieldTable& table, const std::string& today, frame::ReportHandOver& h);

}  // namespace kr::rptsel
