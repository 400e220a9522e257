/*
 * Works out in the constructor each month's rise from each base second to the close, and answers
 * later queries from that alone. The rises are held twice: in month order, to name the months an
 * amount misses, and sorted within a row, for counts and quantiles.
 */
#include "auction/rise_table.h"

#include "auction/month_price.h"

#include <algorithm>

namespace kestrova {

RiseTable::RiseTable(const std::vector<Month> &months)
{
    for (const Month &month : months)
        m_headers.push_back(month.header);
    std::vector<std::optional<int>> closes;
    closes.reserve(months.size());
    for (const Month &month : months)
        closes.push_back(monthPrice(month, CloseRow));
    // Starting at 0, it ignores falls: if no month rises, the list of amounts stays empty.
    int largest = 0;
    for (int row = 0; row < rowCount(); ++row) {
        std::vector<std::optional<int>> &rises = m_rises.emplace_back();
        std::vector<int> &sorted = m_sortedRises.emplace_back();
        for (std::size_t month = 0; month < months.size(); ++month) {
            const auto base = monthPrice(months[month], row);
            const auto &close = closes[month];
            // An empty entry is still pushed, so that a month's index here matches its index in
            // m_headers.
            rises.push_back(base && close ? std::optional(*close - *base) : std::nullopt);
            if (rises.back()) {
                sorted.push_back(*rises.back());
                largest = std::max(largest, *rises.back());
            }
        }
        std::sort(sorted.begin(), sorted.end());
    }
    // The test looks at the previous amount, so the last one reaches the largest rise: 250 gives
    // 100, 200, 300.
    for (int amount = AmountStep; amount - AmountStep < largest && amount <= FineAmountLimit; amount += AmountStep)
        m_amounts.push_back(amount);
    if (largest > FineAmountLimit) {
        const int beyond = largest - FineAmountLimit;
        // Both divisions round up. A largest rise of 4250 is 1250 beyond the limit: 125 a step,
        // made 200, so the amounts run 3200, 3400 and on to 4400.
        const int step =
            ((beyond + CoarseAmountCount - 1) / CoarseAmountCount + AmountStep - 1) / AmountStep * AmountStep;
        for (int amount = FineAmountLimit + step; amount - step < largest; amount += step)
            m_amounts.push_back(amount);
    }
}

int RiseTable::covered(int row, int amount) const
{
    const std::vector<int> &sorted = m_sortedRises.at(static_cast<std::size_t>(row));
    // upper_bound counts rises equal to the amount as covered: of 100, 200, 200 and 500, an amount
    // of 200 covers 3.
    return static_cast<int>(std::upper_bound(sorted.begin(), sorted.end(), amount) - sorted.begin());
}

std::vector<std::string> RiseTable::notCovered(int row, int amount) const
{
    std::vector<std::string> headers;
    const std::vector<std::optional<int>> &rises = m_rises.at(static_cast<std::size_t>(row));
    for (std::size_t month = 0; month < rises.size(); ++month) {
        if (rises[month] && *rises[month] > amount)
            headers.push_back(m_headers[month]);
    }
    return headers;
}

std::optional<int> RiseTable::quantile(int row, int share) const
{
    const std::vector<int> &sorted = m_sortedRises.at(static_cast<std::size_t>(row));
    if (sorted.empty())
        return std::nullopt;
    // The fewest months that make up the share, rounded up.
    const std::size_t needed = (sorted.size() * static_cast<std::size_t>(share) + 99) / 100;
    // With 5 rises, 75 per cent needs 4, so the fourth smallest. The max keeps a share of 0 from
    // wrapping below index 0; a share must not exceed 100.
    return sorted[std::max<std::size_t>(needed, 1) - 1];
}

} // namespace kestrova
