#include "auction/send_timing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace kestrova {

namespace {

std::string tenthsText(int tenths)
{
    const int whole = std::abs(tenths);
    return std::to_string(whole / 10) + "." + std::to_string(whole % 10);
}

std::string oneDecimal(double seconds) { return tenthsText(static_cast<int>(std::lround(seconds * 10))); }

// "早 0.1 秒", "晚 0.2 秒", "准时".
std::string offsetWords(int tenths)
{
    if (tenths == 0)
        return "准时";
    return (tenths < 0 ? "早 " : "晚 ") + tenthsText(tenths) + " 秒";
}

double normalCdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

// The integral of the normal's distribution function up to z: z Φ(z) + φ(z).
double normalCdfIntegral(double z)
{
    constexpr double InverseRootTwoPi = 0.3989422804014327;
    return z * normalCdf(z) + InverseRootTwoPi * std::exp(-z * z / 2);
}

// The chance that a bid has arrived `after` seconds after its planned send, for a send
// error and a delay that are not both points: the normal error and the uniform delay added.
double arrivedAfter(double after, const SendTiming &timing)
{
    const double spread = timing.error.spread;
    const double from = (timing.error.centreTenths + timing.delay.shortestTenths()) / 10.0;
    const double width = (timing.delay.longestTenths() - timing.delay.shortestTenths()) / 10.0;
    double chance = 0;
    if (width <= 0)
        chance = normalCdf((after - from) / spread);
    else if (spread <= 0)
        chance = (after - from) / width;
    else
        chance = spread / width *
                 (normalCdfIntegral((after - from) / spread) - normalCdfIntegral((after - from - width) / spread));
    return std::clamp(chance, 0.0, 1.0);
}

// The same by whole tenths after the send, each worked out once: every send is judged at
// whole seconds and the last moment, so sends a tenth apart share most of them.
class ArrivedAfter {
public:
    ArrivedAfter(const SendTiming &timing, int fewestTenths, int mostTenths)
        : m_timing(timing), m_fewest(fewestTenths),
          m_chances(static_cast<std::size_t>(mostTenths - fewestTenths + 1), std::numeric_limits<double>::quiet_NaN())
    {
    }

    double operator()(int tenths)
    {
        double &chance = m_chances.at(static_cast<std::size_t>(tenths - m_fewest));
        if (std::isnan(chance))
            chance = arrivedAfter(tenths / 10.0, m_timing);
        return chance;
    }

private:
    SendTiming m_timing;
    int m_fewest;
    std::vector<double> m_chances;
};

void keep(ArrivalChances &chances, int second, double chance)
{
    if (chance < ArrivalChances::Negligible)
        return;
    chances.bySecond.at(static_cast<std::size_t>(second - FirstRowSecond)) = chance;
    chances.firstSecond = std::min(chances.firstSecond, second);
    chances.lastSecond = second;
}

// Sent exactly and delayed exactly: one moment, in whole tenths.
ArrivalChances arrivingAtOneMoment(Moment plannedSend, const SendTiming &timing, Moment lastMoment)
{
    ArrivalChances chances;
    const Moment arrival = Moment::inTenths(plannedSend.tenths() + timing.error.centreTenths + timing.delay.fromTenths);
    if (arrival > lastMoment)
        chances.late = 1;
    else if (arrival < FirstMoment)
        chances.early = 1;
    else
        keep(chances, arrival.second(), 1);
    return chances;
}

} // namespace

std::string SendError::figures() const
{
    if (spread <= 0)
        return offsetWords(centreTenths);
    return "中位 " + offsetWords(centreTenths) + "，标准差 " + oneDecimal(spread) + " 秒";
}

std::string SendError::text() const
{
    if (!measured())
        return "你的出价时刻：按 " + figures() + "计（练习记录中发出的方案练习满 " + std::to_string(MeasuredFrom) +
               " 轮后按实测）";
    return "你的出价时刻：" + figures() + "，共 " + std::to_string(rounds) + " 轮";
}

std::string SendTiming::text() const { return delay.text() + "；出价时刻 " + error.figures(); }

SendError sendError(const std::vector<int> &errorTenths)
{
    if (static_cast<int>(errorTenths.size()) < SendError::MeasuredFrom)
        return {SendError{}.centreTenths, SendError::AssumedSpread, static_cast<int>(errorTenths.size())};
    return measuredSendError(errorTenths);
}

SendError measuredSendError(const std::vector<int> &errorTenths)
{
    SendError error = SendError::none();
    error.rounds = static_cast<int>(errorTenths.size());
    if (errorTenths.empty())
        return error;
    std::vector<int> sorted = errorTenths;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    // The median of an even count may fall on a half tenth: the model keeps tenths, rounding
    // away from on time.
    error.centreTenths =
        sorted.size() % 2 ? sorted[middle] : static_cast<int>(std::lround((sorted[middle - 1] + sorted[middle]) / 2.0));
    const double count = static_cast<double>(sorted.size());
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / count / 10;
    double squares = 0;
    for (const int tenths : sorted)
        squares += (tenths / 10.0 - mean) * (tenths / 10.0 - mean);
    // One round has no spread of its own: the least the record can tell.
    error.spread = std::max(SendError::SmallestMeasuredSpread, count > 1 ? std::sqrt(squares / (count - 1)) : 0.0);
    return error;
}

std::string DelayRange::text() const
{
    if (point())
        return "延迟 " + tenthsText(fromTenths) + " 秒";
    return "延迟 " + tenthsText(shortestTenths()) + "–" + tenthsText(longestTenths()) + " 秒";
}

std::vector<ArrivalChances> arrivalChancesFrom(Moment first, Moment last, const SendTiming &timing, Moment lastMoment)
{
    std::vector<ArrivalChances> table;
    if (last < first)
        return table;
    table.reserve(static_cast<std::size_t>(last.tenths() - first.tenths()) + 1);
    const bool oneMoment = timing.error.spread <= 0 && timing.delay.point();
    const int lastTenths = lastMoment.tenths();
    const int lastSecond = std::min(CloseSecond, lastMoment.second());
    ArrivedAfter by(timing, std::min(FirstMoment.tenths(), lastTenths) - last.tenths(),
                    std::max((lastSecond + 1) * 10, lastTenths) - first.tenths());
    for (int sent = first.tenths(); sent <= last.tenths(); ++sent) {
        if (oneMoment) {
            table.push_back(arrivingAtOneMoment(Moment::inTenths(sent), timing, lastMoment));
            continue;
        }
        ArrivalChances chances;
        chances.early = by(FirstMoment.tenths() - sent);
        chances.late = 1 - by(lastTenths - sent);
        for (int second = FirstRowSecond; second <= lastSecond; ++second)
            keep(chances, second, by(std::min(10 * (second + 1), lastTenths) - sent) - by(10 * second - sent));
        table.push_back(chances);
    }
    return table;
}

ArrivalChances arrivalChances(Moment plannedSend, const SendTiming &timing, Moment lastMoment)
{
    return arrivalChancesFrom(plannedSend, plannedSend, timing, lastMoment).front();
}

} // namespace kestrova
