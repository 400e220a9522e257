#pragma once

#include "data/month_table.h"
#include "formats/month_header.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// Where a months file breaks the layout and what was expected there. Lines and columns
// count from 1, as a spreadsheet shows them.
struct MonthFileError {
    int line = 0;
    int column = 0;
    std::string expected;

    // "第 3 行，第 2 列：应为……"
    std::string describe() const;
};

struct MonthFileReading {
    std::vector<Month> months;
    std::optional<MonthFileError> error; // the first problem found
};

// The most characters of a file that a message quotes.
inline constexpr int MaxQuotedCharacters = 30;

// "“text”" for a message, cut to MaxQuotedCharacters with "…", control characters shown
// as spaces; "空" for an empty text.
std::string quotedForMessage(std::string_view text);

// Reads months laid out as the grid shows them: a header row ("时间", then one header a
// month), then the table's 43 rows, each starting with its label. Headers follow
// `headerProblem` once normalised; prices are five-digit integers that never fall from one
// second to the next; the mark row is ignored; a submission time is text of at most 8
// characters that does not start like a formula. A cell guarded by a leading apostrophe (as
// the program exports one) reads as the text after it.
MonthFileReading readMonthFile(std::string_view utf8, const UnicodeForms &forms = unchangedForms());

// Reads months copied from a spreadsheet or from the grid: the same layout, its fields
// separated by tabs (when the first line holds one) or commas; the rows after the close may
// be left out, as when only the prices were copied.
MonthFileReading readPastedMonths(std::string_view utf8, const UnicodeForms &forms = unchangedForms());

// The months in the same layout, as UTF-8 CSV without a byte-order mark.
std::string writeMonthFile(const std::vector<Month> &months);

// The same, tab-separated as spreadsheets copy, for the clipboard.
std::string writePastedMonths(const std::vector<Month> &months);

} // namespace kestrova
