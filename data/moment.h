#pragma once

#include "data/price_table.h"

#include <string>

namespace kestrova {

// A moment of the closing minute to the tenth of a second, as the auction's clock shows it,
// counted in tenths past 11:29. One reading of a moment for every part of the program: the
// replay's clock, a plan's seconds, the curves' close.
class Moment {
public:
    constexpr Moment() = default;
    static constexpr Moment atSecond(int secondPast1129) { return Moment(secondPast1129 * 10); }
    static constexpr Moment inTenths(int tenthsPast1129) { return Moment(tenthsPast1129); }
    // The tenth a clock reading falls in: tenths are cut, not rounded, as a clock shows 47.3
    // until 47.4 has come. `secondsPast1129` is seconds past 11:29, `sinceFirst` seconds
    // after 11:29:20, where a round of the replay starts.
    static Moment cutFromSecondsPast1129(double secondsPast1129);
    static Moment cutFromSecondsSinceFirst(double sinceFirst);

    constexpr int tenths() const { return m_tenths; }
    // The whole second past 11:29 the moment is in, and its table row.
    constexpr int second() const { return m_tenths / 10; }
    constexpr int row() const { return rowOfSecond(second()); }
    constexpr double secondsPast1129() const { return m_tenths / 10.0; }
    constexpr double secondsSinceFirst() const { return (m_tenths - FirstRowSecond * 10) / 10.0; }

    // "11:29:47.3"; "11:30:00.0" at the close.
    std::string clockText() const;

    // clang-tidy 14 reads the 0 its ordering is compared with as a null pointer.
    constexpr auto operator<=>(const Moment &) const = default; // NOLINT(modernize-use-nullptr)

private:
    constexpr explicit Moment(int tenths) : m_tenths(tenths) {}

    int m_tenths = 0;
};

// The minute's named moments: the first price (11:29:20), the close (11:30:00) and the last
// moment before it (11:29:59.9), and their seconds past 11:29.
inline constexpr int CloseSecond = secondOfRow(CloseRow);
inline constexpr int LastSecondBeforeClose = CloseSecond - 1;
inline constexpr Moment FirstMoment = Moment::atSecond(FirstRowSecond);
inline constexpr Moment CloseMoment = Moment::atSecond(CloseSecond);
inline constexpr Moment LastMomentBeforeClose = Moment::inTenths(CloseMoment.tenths() - 1);

} // namespace kestrova
