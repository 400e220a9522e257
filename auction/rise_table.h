#pragma once

#include "data/month_table.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// For every base second from 11:29:20 to 11:29:59: how many of the months in use rose by at
// most each amount between that second and the close. It answers "if I look at the price
// at second S, how much must I add to cover the rise to the close?" for every second at
// once; nothing about the auction's rules is assumed.
class RiseTable {
public:
    static constexpr int AmountStep = 100;
    // Amounts go up by AmountStep to this one; beyond it, a rise far above the usual is
    // reached in at most CoarseAmountCount coarser steps, so that the table stays readable.
    static constexpr int FineAmountLimit = 3000;
    static constexpr int CoarseAmountCount = 10;
    // The shares of the months that the quantile columns cover, in per cent.
    static constexpr int QuantileShares[] = {75, 90, 100};

    explicit RiseTable(const std::vector<Month> &months);

    int monthCount() const { return static_cast<int>(m_headers.size()); }
    // A row a base second up to 11:29:59, each the table row of its second (secondOfRow).
    int rowCount() const { return CloseRow; }
    // 100, 200, … up to the largest rise of any row, rounded up to the step; past
    // FineAmountLimit in coarser steps, whole hundreds, the last at least the largest rise.
    const std::vector<int> &amounts() const { return m_amounts; }

    // The months with a price at that second (and at the close).
    int pricedMonths(int row) const { return static_cast<int>(m_sortedRises.at(static_cast<std::size_t>(row)).size()); }
    // The months with a price at that second whose rise to the close is at most `amount`.
    int covered(int row, int amount) const;
    // The headers of the months with a price at that second whose rise is above `amount`.
    std::vector<std::string> notCovered(int row, int amount) const;
    // The smallest rise that covers at least `share` per cent of the months with a price at
    // that second; none when no month has one.
    std::optional<int> quantile(int row, int share) const;

private:
    std::vector<std::string> m_headers;
    // m_rises[row][month]: the rise from that row's second to the close, if the month has
    // prices there.
    std::vector<std::vector<std::optional<int>>> m_rises;
    // Each row's rises, ascending.
    std::vector<std::vector<int>> m_sortedRises;
    std::vector<int> m_amounts;
};

} // namespace kestrova
