/*
 * Turns the result of a time check into the line and the tooltip the day window shows. A result
 * with a sample is worded as an offset with its error; one without is worded from the problems it
 * kept.
 */
#include "ui/day/check_words.h"

#include "clock/day_plan.h"
#include "clock/offset_belief.h"

#include <cmath>

namespace {

// Takes the count as nanoseconds and drops the sign, so -830000000 gives "0.83"; line() tells the
// direction in words.
QString seconds(kestrova::sntp::Clock time)
{
    return QString::number(std::abs(static_cast<double>(time.count()) / 1e9), 'f', 2);
}

} // namespace

namespace CheckWords {

QString line(const TimeCheck::Result &result, bool checkedBefore, kestrova::sntp::Clock at)
{
    if (const std::optional<kestrova::sntp::Sample> &sample = result.sample) {
        const QString server = result.confirmedBy.isEmpty()
                                   ? result.server
                                   : QStringLiteral("%1，经 %2 证实").arg(result.server, result.confirmedBy);
        // A zero or positive offset means the computer's clock is behind: +0.83 s reads 慢, -0.83 s
        // reads 快. left(5) cuts the clock text to hours and minutes.
        QString said =
            QStringLiteral("本机时钟%1 %2 秒（误差 ±%3 秒，%4，%5 校时）")
                .arg(sample->offset >= kestrova::sntp::Clock::zero() ? QStringLiteral("慢") : QStringLiteral("快"))
                .arg(seconds(sample->offset), seconds(kestrova::sntp::errorOf(*sample)), server,
                     QString::fromStdString(kestrova::day::beijingClockText(at)).left(5));
        if (!kestrova::sntp::plausible(*sample))
            said += QStringLiteral("：本机时钟差一小时以上，请核对电脑的日期和时间");
        return said;
    }
    QString why = result.said.isEmpty() ? QStringLiteral("没有服务器") : result.said.front();
    // The number is the total, including the problem just quoted.
    if (result.problems > 1)
        why += QStringLiteral(" 等 %1 个问题").arg(result.problems);
    return checkedBefore ? QStringLiteral("未能再次校时：%1，沿用上次的校时").arg(why)
                         : QStringLiteral("未能校时：%1，显示的是本机时间").arg(why);
}

QString tip(const TimeCheck::Result &result)
{
    QString said = result.said.join(QLatin1Char('\n'));
    // The total can exceed the list: 12 problems with 10 kept add a line for the other 2.
    if (const auto more = result.problems - result.said.size(); more > 0)
        said += QStringLiteral("\n另有 %1 个问题未列出").arg(more);
    return said;
}

} // namespace CheckWords
