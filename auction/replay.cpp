/*
 * Turns the time elapsed in a round into auction seconds, and those into clock text, a table price
 * and the outcome of a bid. Round reads no clock itself: the caller passes the elapsed time with
 * each call, and the round keeps only its first valid bid. Its result goes through resultOf, which
 * works without a Round too.
 */
#include "auction/replay.h"

#include "auction/month_price.h"

#include <algorithm>
#include <cmath>

namespace kestrova::replay {

double auctionSeconds(Elapsed elapsed, double speed)
{
    const double seconds = std::chrono::duration<double>(elapsed).count() * speed;
    // At speed 2, 25 elapsed seconds make 50, held at 40. Round::over relies on this end value
    // being reached exactly.
    return std::clamp(seconds, 0.0, RoundSeconds);
}

std::string clockText(double auctionSeconds)
{
    return Moment::cutFromSecondsSinceFirst(std::clamp(auctionSeconds, 0.0, RoundSeconds)).clockText();
}

std::optional<int> priceAt(const Month &month, double auctionSeconds)
{
    // The floor picks the second in progress: 27.9 reads row 27.
    return monthPrice(month, std::min(static_cast<int>(std::floor(std::max(auctionSeconds, 0.0))), CloseRow));
}

std::string Result::describe() const
{
    const std::string closeText = close ? std::to_string(*close) : "—";
    if (!moment)
        return "未出价，收盘 " + closeText;
    std::string text =
        moment->clockText() + " 出价，当时 " + (priceThen ? std::to_string(*priceThen) : "—") + "，收盘 " + closeText;
    if (rise)
        text += "，之后涨 " + std::to_string(*rise);
    return text;
}

Round::Round(Month month, double speed, bool hidden) : m_month(std::move(month)), m_speed(speed), m_hidden(hidden) {}

bool Round::bid(Elapsed elapsed)
{
    if (m_moment || over(elapsed))
        return false;
    m_moment = Moment::cutFromSecondsSinceFirst(auctionSeconds(elapsed));
    return true;
}

std::string Round::headerShown(Elapsed elapsed) const
{
    return m_hidden && !over(elapsed) ? std::string() : m_month.header;
}

Result resultOf(const Month &month, std::optional<Moment> bid)
{
    Result result{month.header, bid, std::nullopt, priceAt(month, RoundSeconds), std::nullopt};
    if (bid) {
        // A bid's row past the close reads the close's price, as in priceAt.
        result.priceThen = monthPrice(month, std::min(bid->row(), CloseRow));
        if (result.priceThen && result.close)
            result.rise = *result.close - *result.priceThen;
    }
    return result;
}

Result Round::result() const { return resultOf(m_month, m_moment); }

} // namespace kestrova::replay
