#pragma once

#include "data/month_table.h"
#include "formats/month_header.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// A month as the month editor holds it while the user types: its header, its submission
// time and the prices typed at the seconds where the price moved. A price holds until it
// changes, so a second without a typed price takes the price typed above it.
class MonthDraft {
public:
    static constexpr int PriceRows = CloseRow + 1;

    MonthDraft() = default;
    // A month in use, its prices typed at the first second and wherever they change.
    explicit MonthDraft(const Month &month);

    std::string header;
    std::string submission;

    // The price typed at `row`, or empty when the row takes the one above.
    const std::string &typed(int row) const { return m_typed.at(static_cast<std::size_t>(row)); }
    bool isTyped(int row) const { return !typed(row).empty(); }
    // The price the month has at `row`: typed there or above; empty when none is.
    const std::string &price(int row) const;
    // Types a price at `row` as typedPrice reads it, cut to MaxTypedPriceLength characters;
    // an empty one lets the price above fill the row again.
    void type(int row, const std::string &price);
    // Types `prices` from `row` on, as a pasted column; false, typing nothing, when they
    // do not fit in the rows left.
    bool typeFrom(int row, const std::vector<std::string> &prices);

    // The month as the grid keeps it, its header normalised.
    Month month(const UnicodeForms &forms) const;

    bool operator==(const MonthDraft &other) const = default;

private:
    std::array<std::string, PriceRows> m_typed;
};

// What is wrong with a draft, each as the "应为……" of the file's rules; all empty when the
// draft is a month that can be used.
struct DraftProblems {
    std::string header;
    std::array<std::string, MonthDraft::PriceRows> prices;
    std::string submission;

    bool none() const;
    // The first problem in one line, naming where it is ("11:29:25秒：应为……").
    std::string firstProblem() const;
};

// Checks a draft against the file's rules and against `others`, the months in use besides
// the one edited. Only the rows where a price is typed (and the first second) can be wrong,
// since the rows filled from them repeat their price.
DraftProblems checkDraft(const MonthDraft &draft, const std::vector<Month> &others, const UnicodeForms &forms);

// The values of a column pasted from a spreadsheet: separated by line breaks or tabs,
// each trimmed of blanks; line breaks at the very end start no further value.
std::vector<std::string> pastedValues(std::string_view text);

} // namespace kestrova
