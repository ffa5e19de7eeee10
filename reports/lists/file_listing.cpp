// The listings' flow: reading the listed file in key order with the range
// tests, the page heading with its range line, the descriptions looked up for
// the lines, the cash-account and distribution-type listings and the amount
// totals that listings 1, 3 and 4 end with.
#include "reports/lists/file_listing.h"

#include "frame/file_status.h"
#include "frame/numeric_helpers.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/mbf.h"
#include "platform/runtime/values/print_picture.h"
#include "reports/lists/listing_range.h"

#include <cmath>
#include <cstdlib>

namespace kr::lists {

// h_ refers to the hand-over inside the program's block and is not a copy. The program, writer and
// exit are held by reference too, so all three must outlive the listing.
FileListing::FileListing(frame::Program& program, frame::ReportWriter& writer, reports::ReportProgramExit& exit)
    : program_(program), writer_(writer), exit_(exit), h_(program.block().HandOver) {}

// Returns a reference into the block's buffer for the listed slot, so the next read of that file
// changes what it shows. Code that needs a fixed length copies the record and pads the copy.
const std::string& FileListing::Record() const {
    return program_.block().RecordBuffer[static_cast<std::size_t>(listedSlot_)];
}

// A printing error (printer not ready, disk full) goes to the error window,
// whose Enter prints the line again.
void FileListing::Line(std::string_view text) {
    program_.runStep("printing the listing", [&] { writer_.PrintLine(text); });
}
// Leaves the line open: PrintReconciliationLine prints the item with it and then ends the same
// line through Line, with "*" or nothing.
void FileListing::Text(std::string_view text) {
    program_.runStep("printing the listing", [&] { writer_.PrintText(text); });
}

// Column 5 gives four blanks before the text; column 1 or less gives none.
void FileListing::PrintAt(int column, std::string_view text) {
    Line(std::string(static_cast<std::size_t>(column > 1 ? column - 1 : 0), ' ') + std::string(text));
}

int FileListing::TestRange(int range) { return MatchListingRange(HandedOverListingRange(h_, range), Record()); }

// Starts a new page if `lines` more lines would go past LinesPerPage. It does not count them: the
// caller adds to LineNumber after printing. With 60 lines per page and a heading that leaves
// LineNumber at 7, single lines print at 7 to 59, which makes 53.
void FileListing::PageCheck(int lines) {
    if (writer_.LineNumber + lines > h_.LinesPerPage) PrintPageHeading();
}

// Prepares the texts, positions the file, prints the heading, and then alternates between printing
// the record in the buffer and reading the next one. Each way out ends in exit_.Leave(), since the
// function is declared never to return. The range texts come before StartListing because a listing
// may build its subtitle from them.
void FileListing::RunFileListing() {
    rangeFromText_ = "BEGINNING RANGE: " + RangeBoundText(h_, 1);
    rangeToText_ = "ENDING RANGE: " + RangeBoundText(h_, 2);
    range2FromText_ = RangeBoundText(h_, 3);
    range2ToText_ = RangeBoundText(h_, 4);
    StartListing();
    writer_.Title = h_.ProgramTitle;

    const int keyNumber = h_.SequenceKeyNumber[1];
    std::string key;
    int status;
    // A "?" in the from value can stand for any character, so the value cannot serve as a starting
    // key. Reading then starts with a blank key, and the range test sorts out the records.
    if (h_.RangeValue[1].find('?') != std::string::npos) {
        key = std::string(30, ' ');
        status = program_.PerformFileOperation(listedSlot_, 12, key, keyNumber);
    } else {
        // The added blanks make the key at least 30 characters long however short the bound is.
        key = h_.RangeValue[1] + std::string(30, ' ');
        status = program_.PerformFileOperation(listedSlot_, 9, key, keyNumber);
    }
    // With no record to start from, the message goes to the screen and nothing is printed. Records
    // that exist but lie outside the range lead to a printed heading and "NO RECORDS" instead.
    if (status != frame::StatusOk) {
        program_.ShowMessageText("NO RECORDS");
        rt::Pause(program_.block().MessageDelay);
        exit_.Leave();
    }

    PrintPageHeading();
    for (;;) {
        PrintRecord();
        // Asked after each record, including skipped ones, so a long run of records outside the
        // range can be interrupted too. An aborted listing leaves without its totals.
        if (writer_.CheckAbortPrint()) {
            program_.ReturnProgram = "KRRPTMNT";
            program_.TransferFlag = "Y";
            exit_.Leave();
        }
        if (program_.PerformFileOperation(listedSlot_, 6, key, keyNumber) != frame::StatusOk) break;
        // Judges the record handled before the read just above, so one record beyond the range is
        // read but never printed.
        if (range1Result_ == PastRange) break;
    }
    // Set just while EndListing runs, so that routines called from there can tell the end of the
    // listing from a change of group.
    finalFlag_ = true;
    EndListing();
    finalFlag_ = false;
    writer_.FinishReport();
    exit_.Leave();
}

// Runs before the first read because the start routine chooses the slot, page width and column
// heading. A number other than 1 to 4 takes listing 5 here, in PrintRecord and in EndListing, so
// the three switches must stay in step.
void FileListing::StartListing() {
    switch (h_.ListingType) {
    case 1: StartCashAccountListing(); break;
    case 2: StartDistributionTypeListing(); break;
    case 3: StartTransactionListing(); break;
    case 4: StartDistributionListing(); break;
    default: StartReconciliationListing(); break;
    }
}

// Called for each record read, in range or not. The line routine does the range test itself and
// must set range1Result_, on which the reading loop depends.
void FileListing::PrintRecord() {
    switch (h_.ListingType) {
    case 1: PrintCashAccountLine(); break;
    case 2: PrintDistributionTypeLine(); break;
    case 3: PrintTransactionLine(); break;
    case 4: PrintDistributionLine(); break;
    default: PrintReconciliationLine(); break;
    }
}

void FileListing::EndListing() {
    switch (h_.ListingType) {
    case 1:
    case 3:
    case 4: PrintAmountListingTotals(); break;
    case 2: EndDistributionTypeListing(); break;
    default: PrintReconciliationTotals(1); break;
    }
}

void FileListing::PrintPageHeading() {
    if (writer_.Started == 0) {
        writer_.Started = 1;
        writer_.PageNumber = 1;
    } else {
        writer_.AdvancePage();
    }
    writer_.ShowAbortNotice();
    const frame::CommonBlock& b = program_.block();
    const int width = writer_.Width;
    // Pads the line so the text starts at the column. A line already past it is not cut; the text
    // follows directly.
    auto atColumn = [](std::string line, int column, std::string_view text) {
        if (column > 1 && line.size() < static_cast<std::size_t>(column - 1))
            line.resize(static_cast<std::size_t>(column - 1), ' ');
        return line + std::string(text);
    };

    // Keeps 18 columns free: 8 for the date, 8 for "PAGE ###" and 2 more. A width of 79 leaves 61
    // characters for the title.
    const std::string title = writer_.Title.substr(0, static_cast<std::size_t>(width - 18));
    const int titleColumn = frame::CentreColumn(width, title);
    // The date fills columns 1 to 8, so a title at column 20 needs 11 blanks after it.
    std::string line = b.ProcessingDate +
                       std::string(static_cast<std::size_t>(titleColumn > 9 ? titleColumn - 9 : 0), ' ') + title;
    if (line.size() < static_cast<std::size_t>(width - 8)) line.resize(static_cast<std::size_t>(width - 8), ' ');
    Line(line + rt::printUsing("PAGE ###", {writer_.PageNumber}));
    Line(atColumn(writer_.TimeOfDay(), frame::CentreColumn(width, b.CompanyName), b.CompanyName));
    // LineNumber names the next line to print; two have been printed. Setting it outright also
    // restarts the count on each page.
    writer_.LineNumber = 3;
    if (writer_.values().OutputDevice != 2 && b.PrintCompanyAddress == 1) {
        Line(atColumn("", frame::CentreColumn(width, b.CompanyAddress), b.CompanyAddress));
        Line(atColumn("", frame::CentreColumn(width, b.CompanyCityLine), b.CompanyCityLine));
        writer_.LineNumber += 2;
    }

    std::string range = rangeFromText_;
    if (!subtitleOwnLine_ && !subtitle_.empty())
        range = atColumn(range, frame::CentreColumn(width, subtitle_), subtitle_);
    // Right-aligns the ending text: "ENDING RANGE: CC" has 16 characters, so at width 79 it starts
    // in column 64 and ends in column 79.
    range = atColumn(range, width - static_cast<int>(rangeToText_.size()) + 1, rangeToText_);
    Line(range);
    writer_.LineNumber += 1;
    if (subtitleOwnLine_) {
        Line(atColumn("", frame::CentreColumn(width, subtitle_), subtitle_));
        writer_.LineNumber += 1;
    }
    const std::string rule(static_cast<std::size_t>(width), '=');
    Line(rule);
    Line(heading_);
    Line(rule);
    writer_.LineNumber += 3;
}

// The table counts from 1 and is searched up to entry 500 at most. The account must match exactly,
// blanks included. The fallback text comes to 30 characters.
std::string FileListing::CashAccountDescription(std::string_view account) const {
    const frame::CommonBlock& b = program_.block();
    for (int i = 1; i <= b.CashAccountCount && i <= 500; ++i) {
        const auto& entry = b.CashAccount[static_cast<std::size_t>(i)];
        if (entry[0] == account) return entry[1];
    }
    return "Cash Account not on file" + std::string(6, ' ');
}

std::string FileListing::DistributionTypeDescription(std::string_view type) {
    // The look-up reads KRTYPE on its own slot and key, so the reading of
    // the listed file goes on where it was.
    std::string key(type);
    // Fills the two-character type up to the 30-character key used for reading.
    key.resize(30, ' ');
    program_.SetQuietFlag();
    if (program_.PerformFileOperation(DistributionTypeSlot, 5, key, 0) != frame::StatusOk)
        return "Distribution type not on file";
    const std::string& r = program_.block().RecordBuffer[DistributionTypeSlot];
    // The description follows the two-character type. The size test keeps substr from throwing on
    // a shorter record.
    return r.size() > 2 ? r.substr(2, 30) : std::string();
}

// ---- listing 1: cash accounts ----

void FileListing::StartCashAccountListing() {
    listedSlot_ = CashAccountSlot;
    writer_.Width = 79;
    heading_ = "CASH ACCOUNT   DESCRIPTION                      LAST REC DATE   LAST REC AMOUNT";
}

void FileListing::PrintCashAccountLine() {
    range1Result_ = TestRange(1);
    if (range1Result_ != InRange) return;
    // The padding guarantees 52 characters, so the 8 amount bytes at offset 44 can be taken even
    // from a short record.
    const std::string r = Record() + std::string(52, ' ');
    const double amount = rt::decodeMbfDouble(std::string_view(r).substr(44, 8));
    PageCheck(1);
    // The account is split into two fours: "10000001" prints as "1000-0001".
    Line(rt::printUsing("\\  \\-\\  \\      \\                            \\      \\\\/\\\\/\\\\  ###,###,###,###.##",
                        {r.substr(0, 4), r.substr(4, 4), r.substr(8, 30), r.substr(38, 2), r.substr(40, 2),
                         r.substr(42, 2), amount}));
    writer_.LineNumber += 1;
    recordCount_ += 1;
    // Each amount is rounded before it is added, whereas the bank book rounds the sum.
    amountTotal_ = amountTotal_ + frame::RoundToPrecision(amount, 100);
}

// ---- listing 2: distribution types ----

void FileListing::StartDistributionTypeListing() {
    listedSlot_ = DistributionTypeSlot;
    writer_.Width = 79;
    heading_ = "        TYPE KEY     DESCRIPTION                           DEFAULT  ACCOUNT ";
}

void FileListing::PrintDistributionTypeLine() {
    range1Result_ = TestRange(1);
    if (range1Result_ != InRange) return;
    // Type, description and account take 2 + 30 + 8 = 40 characters; the padding makes all of them
    // available.
    const std::string r = Record() + std::string(40, ' ');
    PageCheck(1);
    Line(rt::printUsing("           \\\\        \\                            \\                \\  \\-\\  \\",
                        {r.substr(0, 2), r.substr(2, 30), r.substr(32, 4), r.substr(36, 4)}));
    writer_.LineNumber += 1;
    recordCount_ += 1;
}

void FileListing::EndDistributionTypeListing() {
    // Reached with a zero count when records were read but none was in range.
    if (recordCount_ < 0.005) {
        Line("NO RECORDS");
        writer_.LineNumber += 1;
        return;
    }
    PageCheck(2);
    Line("");
    Line("TOTAL LISTED: " + rt::printUsing("###,###,###,###", {recordCount_}));
    writer_.LineNumber += 2;
}

// ---- end totals of listings 1, 3 and 4 ----

void FileListing::PrintAmountListingTotals() {
    // The last group has no following record to close it, so its totals are printed here, ahead of
    // the listing's totals.
    if ((h_.ListingType == 3 || h_.ListingType == 4) && h_.SequenceNumber > 1 && groupCount_ > 0.005)
        PrintGroupTotals();
    if (recordCount_ < 0.005) {
        Line("NO RECORDS");
        writer_.LineNumber += 1;
        return;
    }
    // Listing 4 by document keeps its last line open, so that line must be finished before the
    // page check and the totals below.
    if (h_.ListingType == 4 && h_.SequenceNumber == 1) PrintDocumentTotal();
    PageCheck(4);
    Line("");
    Line("TOTALS:");
    PrintAt(5, "AMOUNT: " + rt::printUsing("##,###,###,###,###.##", {amountTotal_}));
    PrintAt(5, "LISTED:       " + rt::printUsing("###,###,###,###", {recordCount_}));
    writer_.LineNumber += 4;
}

}  // namespace kr::lists
