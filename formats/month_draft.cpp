/*
 * Turns a full month into a sparse column of typed prices and back, and checks such a draft
 * against the month rules. Only the rows where the price moves hold text; price() fills the others
 * by looking upwards, and month() and checkDraft() read the column through it. pastedValues()
 * yields the kind of list typeFrom() takes, which passes each value to type(), where it is cut and
 * converted.
 */
#include "formats/month_draft.h"

#include "formats/month_rules.h"
#include "formats/text_conversion.h"
#include "formats/typed_price.h"
#include "formats/utf8.h"

#include <algorithm>

namespace kestrova {

namespace {

// price() returns a reference, so its empty answer has to be an object that outlives the call.
const std::string NoPrice;

} // namespace

MonthDraft::MonthDraft(const Month &month) : header(month.header), submission(month.cells[LastTableRow])
{
    // Repeats stay empty: 89100, 89100, 89200 is held as 89100, empty, 89200.
    for (std::size_t row = 0; row < m_typed.size(); ++row) {
        if (row == 0 || month.cells[row] != month.cells[row - 1])
            m_typed[row] = month.cells[row];
    }
}

const std::string &MonthDraft::price(int row) const
{
    for (int above = row; above >= 0; --above) {
        if (isTyped(above))
            return typed(above);
    }
    return NoPrice;
}

void MonthDraft::type(int row, const std::string &price)
{
    m_typed.at(static_cast<std::size_t>(row)) = typedPrice(firstCharacters(price, MaxTypedPriceLength));
}

bool MonthDraft::typeFrom(int row, const std::vector<std::string> &prices)
{
    // Tested before anything is typed, so a column that is too long leaves the draft untouched. A
    // row beyond PriceRows makes the right side negative and is refused too.
    if (row < 0 || static_cast<int>(prices.size()) > PriceRows - row)
        return false;
    for (const std::string &value : prices)
        type(row++, value);
    return true;
}

Month MonthDraft::month(const UnicodeForms &forms) const
{
    Month month;
    month.header = normalisedHeader(header, forms);
    for (int row = 0; row < PriceRows; ++row)
        month.cells[static_cast<std::size_t>(row)] = price(row);
    month.cells[LastTableRow] = submission;
    return month;
}

bool DraftProblems::none() const
{
    return header.empty() && submission.empty() &&
           std::all_of(prices.begin(), prices.end(), [](const std::string &problem) { return problem.empty(); });
}

std::string DraftProblems::firstProblem() const
{
    if (!header.empty())
        return "标题：应为" + header;
    const auto price = std::find_if(prices.begin(), prices.end(), [](const std::string &p) { return !p.empty(); });
    if (price != prices.end())
        return rowLabel(static_cast<int>(price - prices.begin())) + "：应为" + *price;
    if (!submission.empty())
        return "提交时间：应为" + submission;
    return {};
}

DraftProblems checkDraft(const MonthDraft &draft, const std::vector<Month> &others, const UnicodeForms &forms)
{
    DraftProblems problems;
    const std::string header = normalisedHeader(draft.header, forms);
    problems.header = headerProblem(header);
    // Only a header that passes its own rules is compared with the others, so a duplicate never
    // replaces the earlier message.
    if (problems.header.empty()) {
        const std::string key = headerKey(header, forms);
        const auto same = std::find_if(others.begin(), others.end(),
                                       [&](const Month &other) { return headerKey(other.header, forms) == key; });
        if (same != others.end())
            problems.header = "与表中的“" + same->header + "”不同的月份标题";
    }
    // Each typed price is judged against the last valid one above it: a mistake is shown
    // once, on its own cell.
    std::string lastValid;
    for (int row = 0; row < MonthDraft::PriceRows; ++row) {
        // The first row is checked even when nothing is typed there; otherwise a draft without a
        // starting price would pass.
        if (row == 0 || draft.isTyped(row)) {
            problems.prices[static_cast<std::size_t>(row)] = priceProblem(draft.price(row), lastValid);
            // A price that fell is still a valid number and becomes the new measure: in 89100,
            // 88000, 88500 only 88000 is reported.
            if (isValidPrice(draft.price(row)))
                lastValid = draft.price(row);
        }
    }
    problems.submission = submissionProblem(draft.submission);
    return problems;
}

std::vector<std::string> pastedValues(std::string_view text)
{
    // Line ends after the last value, however many, end the column.
    text = text.substr(0, text.find_last_not_of("\r\n") + 1);
    std::vector<std::string> values;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\t\r\n", start), text.size());
        values.push_back(trim(text.substr(start, end - start)));
        start = end;
        // "\r\n" is stepped over as one separator, or each such line end would add an empty value.
        // A blank line inside the column does give one, which keeps the later values on their
        // rows.
        if (start < text.size())
            start += text.compare(start, 2, "\r\n") == 0 ? 2 : 1;
    }
    return values;
}

} // namespace kestrova
