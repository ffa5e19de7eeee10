// Line layouts of the reconciliation report.
#include "recon/report_lines.h"

#include "platform/runtime/values/print_picture.h"

namespace kr::recon {

// Formats the pieces from which the printing code builds its report lines; the functions keep no
// state, so page breaks and totals stay with the caller.
std::string ReportAmount(double amount) { return rt::printUsing("########.##", {amount}); }

std::string AtColumn(std::string line, int column, std::string_view text) {
    // Columns count from 1, so column 57 pads to 56 characters; a line already that long is not
    // cut, and the text then lands further right.
    if (column > 1 && line.size() < static_cast<std::size_t>(column - 1)) line.resize(static_cast<std::size_t>(column - 1), ' ');
    line += text;
    return line;
}

std::string ItemLine(std::string_view description, std::string_view documentNo, std::string_view mmddyy,
                     double amount) {
    // Padding to six keeps the slices below within the string: with fewer than four characters
    // substr(4, 2) would throw.
    std::string date(mmddyy.substr(0, 6));
    date.resize(6, ' ');
    return rt::printUsing("     \\                            \\ \\    \\     \\\\/\\\\/\\\\ ########.##",
                          {description, documentNo, date.substr(0, 2), date.substr(2, 2), date.substr(4, 2), amount});
}

int ItemGroup(char systemId) { return systemId >= '1' && systemId <= '3' ? systemId - '0' : 4; }

std::string_view GroupName(int group) {
    switch (group) {
    case 1: return "ACCOUNTS PAYABLE   ";
    case 2: return "PAYROLL            ";
    case 3: return "ACCOUNTS RECEIVABLE";
    default: return "";
    }
}

std::string_view GroupColumnHeading(int group) {
    switch (group) {
    case 1: return "            VENDOR             DOC NO.      DATE        AMOUNT";
    case 2: return "            PAYEE              DOC NO.      DATE        AMOUNT";
    default: return "         DESCRIPTION           DOC NO.      DATE        AMOUNT";
    }
}

}  // namespace kr::recon
