/*
 * Turns the settings file's values into a plan, bid rules and a delay range, and back into text.
 * Reading takes two steps: valueAt() makes a number or a yes or no of the text, then a range check
 * accepts it or puts the standard in its place. Both steps add a line to the caller's
 * `corrections` for a value they refuse, and correctionsMessage() makes one message of the lines;
 * a missing key adds none. Values from a window go straight to the range checks.
 */
#include "model/plan_values.h"

#include "auction/plan.h"
#include "auction/plan_backtest.h"
#include "data/moment.h"

#include <cmath>
#include <optional>

namespace {

// The prefixes matter: PlanSettingsStore::followFile() acts only when a changed key starts with
// plan/ or rules/, so a change to a key named otherwise would not be followed.
const QString WatchKey = QStringLiteral("plan/watch");
const QString OnKey = QStringLiteral("plan/on");
const QString AddKey = QStringLiteral("plan/add");
const QString SubmitKey = QStringLiteral("plan/submit");
const QString DelayKey = QStringLiteral("plan/delay");
const QString CodeKey = QStringLiteral("plan/code");
const QString DelayFromKey = QStringLiteral("plan/delayFrom");
const QString DelayToKey = QStringLiteral("plan/delayTo");
const QString WindowKey = QStringLiteral("rules/window");
const QString StepKey = QStringLiteral("rules/step");

constexpr int FirstSubmitTenths = kestrova::FirstMoment.tenths();
constexpr int LastSubmitTenths = kestrova::LastMomentBeforeClose.tenths();
constexpr int LargestDelayTenths = 20;

QString tenthsText(int tenths) { return QString::number(tenths / 10.0, 'f', 1); }
QString rangeText(int leastTenths, int mostTenths)
{
    return QStringLiteral("%1–%2 秒").arg(tenthsText(leastTenths), tenthsText(mostTenths));
}

// "看价 70 不可用（须为 20–59），用 48"
QString correction(const QString &name, const QString &given, const QString &range, const QString &standard)
{
    // All four texts go in by one arg() call, so a %1 inside the file's own text is not taken for
    // a place to fill.
    return QStringLiteral("%1 %2 不可用（须为 %3），用 %4").arg(name, given, range, standard);
}

// A whole number in [least, most], or `standard`, named as `given` (the value as it came).
int wholeIn(int value, int least, int most, int standard, const QString &name, QStringList &corrections,
            std::optional<int> given = std::nullopt)
{
    if (value >= least && value <= most)
        return value;
    corrections << correction(name, QString::number(given.value_or(value)),
                              QStringLiteral("%1–%2").arg(least).arg(most), QString::number(standard));
    return standard;
}

// Tenths within [least, most], or `standard`, named.
int tenthsIn(int tenths, int least, int most, int standard, const QString &name, QStringList &corrections)
{
    if (tenths >= least && tenths <= most)
        return tenths;
    corrections << correction(name, tenthsText(tenths), rangeText(least, most), tenthsText(standard));
    return standard;
}

// Seconds as the file gives them to their nearest tenth, within [least, most] tenths, or
// `standard`, named as given; nan, infinities and seconds far out of range never reach the
// rounding.
int tenthsIn(double seconds, int least, int most, int standard, const QString &name, QStringList &corrections)
{
    // The bounds are widened by half a tenth so that a value just outside that rounds to an end is
    // still accepted. With 0 to 20 allowed, 2.04 seconds makes 20.4 and gives 20, while 2.06 makes
    // 20.6 and is refused. The upper bound is exclusive because lround() takes 20.5 to 21. The
    // check comes before the rounding because a number too large for the result type has no
    // defined rounding.
    const double tenths = seconds * 10;
    if (std::isfinite(tenths) && tenths >= least - 0.5 && tenths < most + 0.5)
        return static_cast<int>(std::lround(tenths));
    corrections << correction(name, QString::number(seconds), rangeText(least, most), tenthsText(standard));
    return standard;
}

// A value may be a list, as a comma in an INI file read by QSettings makes one. Joined again it is
// shown whole in the correction, and "48, 5" fails as a number instead of passing for 48.
QString given(const QVariant &value) { return value.toStringList().join(QStringLiteral(", ")); }

// The file's text of a value as a number of the kind asked; none when it is no such number.
std::optional<int> intOf(const QVariant &value)
{
    // Text such as 48.5 is no whole number to toInt(), so it is refused rather than cut to 48.
    bool isNumber = false;
    const int number = given(value).toInt(&isNumber);
    return isNumber ? std::optional(number) : std::nullopt;
}

std::optional<double> doubleOf(const QVariant &value)
{
    bool isNumber = false;
    const double number = given(value).toDouble(&isNumber);
    return isNumber ? std::optional(number) : std::nullopt;
}

std::optional<bool> boolOf(const QVariant &value)
{
    // Case and surrounding spaces do not matter; a word such as yes gives none, which valueAt()
    // reports.
    const QString text = given(value).trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// The value at `key` read by `read`; the standard one when missing, and when unreadable,
// named.
template <typename Value, typename Read>
Value valueAt(const QVariantMap &values, const QString &key, Value standard, Read read, const QString &name,
              const QString &kind, QStringList &corrections)
{
    const auto found = values.constFind(key);
    if (found == values.constEnd())
        return standard;
    // Tests whether something was read, not what: a false read from the file is an answer and is
    // returned.
    if (const std::optional<Value> value = read(*found))
        return *value;
    corrections << correction(name, given(*found), kind, QVariant(standard).toString());
    return standard;
}

} // namespace

PlanSettings checkedPlan(const PlanSettings &settings, QStringList &corrections)
{
    const kestrova::Plan standard;
    const kestrova::Plan &plan = settings.plan;
    // `on` and `code` pass through in this copy, as either value of a bool is allowed.
    PlanSettings checked = settings;
    checked.plan.watchSecond = wholeIn(plan.watchSecond, kestrova::FirstRowSecond, kestrova::LastSecondBeforeClose,
                                       standard.watchSecond, QStringLiteral("看价秒"), corrections);
    // Cut to its whole hundred, as a round adds it.
    constexpr int Step = kestrova::PlanBacktest::AmountStep;
    // With a step of 100, 750 becomes 700 without a correction, while 50 becomes 0, falls below
    // the least and gives way to the standard. The correction then names 50, the value that came,
    // which is why plan.add is handed over too. A negative amount is not cut and fails the range
    // as it is.
    const int add = plan.add >= 0 ? plan.add / Step * Step : plan.add;
    checked.plan.add = wholeIn(add, Step, kestrova::PlanBacktest::LargestAmount, standard.add, QStringLiteral("加价"),
                               corrections, plan.add);
    checked.plan.submit =
        kestrova::Moment::inTenths(tenthsIn(plan.submit.tenths(), FirstSubmitTenths, LastSubmitTenths,
                                            standard.submit.tenths(), QStringLiteral("出价秒"), corrections));
    checked.plan.delayTenths = tenthsIn(plan.delayTenths, 0, LargestDelayTenths, standard.delayTenths,
                                        QStringLiteral("网络延迟"), corrections);
    return checked;
}

kestrova::DelayRange checkedDelays(const kestrova::DelayRange &delays, QStringList &corrections)
{
    const kestrova::DelayRange standard;
    // Each end is checked by itself, so one unusable end leaves the other as given. The braces
    // evaluate in order, which puts the lower limit's correction first.
    return {tenthsIn(delays.fromTenths, 0, LargestDelayTenths, standard.fromTenths, QStringLiteral("网络延迟下限"),
                     corrections),
            tenthsIn(delays.toTenths, 0, LargestDelayTenths, standard.toTenths, QStringLiteral("网络延迟上限"),
                     corrections)};
}

kestrova::BidRules checkedRules(const kestrova::BidRules &rules, QStringList &corrections)
{
    kestrova::BidRules checked = rules;
    checked.window = wholeIn(rules.window, 0, LargestBidWindow, kestrova::BidRules::DefaultWindow,
                             QStringLiteral("出价区间"), corrections);
    // A window of 0 is allowed, but the step must be at least 1.
    checked.step = wholeIn(rules.step, 1, LargestBidStep, kestrova::BidRules::DefaultStep, QStringLiteral("出价单位"),
                           corrections);
    return checked;
}

PlanSettings planOfValues(const QVariantMap &values, QStringList &corrections)
{
    const kestrova::Plan standard;
    const QString whole = QStringLiteral("整数");
    const QString number = QStringLiteral("数");
    const QString yesOrNo = QStringLiteral("true 或 false");
    PlanSettings settings;
    settings.on = valueAt(values, OnKey, false, boolOf, QStringLiteral("按方案出价"), yesOrNo, corrections);
    settings.plan.watchSecond =
        valueAt(values, WatchKey, standard.watchSecond, intOf, QStringLiteral("看价秒"), whole, corrections);
    settings.plan.add = valueAt(values, AddKey, standard.add, intOf, QStringLiteral("加价"), whole, corrections);
    const double submit = valueAt(values, SubmitKey, standard.submit.secondsPast1129(), doubleOf,
                                  QStringLiteral("出价秒"), number, corrections);
    settings.plan.submit = kestrova::Moment::inTenths(tenthsIn(
        submit, FirstSubmitTenths, LastSubmitTenths, standard.submit.tenths(), QStringLiteral("出价秒"), corrections));
    const double delay =
        valueAt(values, DelayKey, standard.delaySeconds(), doubleOf, QStringLiteral("网络延迟"), number, corrections);
    settings.plan.delayTenths =
        tenthsIn(delay, 0, LargestDelayTenths, standard.delayTenths, QStringLiteral("网络延迟"), corrections);
    settings.plan.code =
        valueAt(values, CodeKey, standard.code, boolOf, QStringLiteral("验证码"), yesOrNo, corrections);
    // The watch second and the amount have only been read as whole numbers so far; their ranges
    // are checked here. An unreadable one is already the standard by now, so it is not reported
    // again as long as the standard is in range.
    return checkedPlan(settings, corrections);
}

kestrova::BidRules rulesOfValues(const QVariantMap &values, QStringList &corrections)
{
    const QString whole = QStringLiteral("整数");
    kestrova::BidRules rules;
    rules.window = valueAt(values, WindowKey, rules.window, intOf, QStringLiteral("出价区间"), whole, corrections);
    rules.step = valueAt(values, StepKey, rules.step, intOf, QStringLiteral("出价单位"), whole, corrections);
    return checkedRules(rules, corrections);
}

QVariantMap valuesOfPlan(const PlanSettings &settings)
{
    // Everything is written as text that boolOf(), intOf() and doubleOf() read back. Text on both
    // sides also lets the store compare old and new maps value by value to find what to write.
    const auto yesOrNo = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    return {{OnKey, yesOrNo(settings.on)},
            {WatchKey, QString::number(settings.plan.watchSecond)},
            {AddKey, QString::number(settings.plan.add)},
            {SubmitKey, QString::number(settings.plan.submit.secondsPast1129())},
            {DelayKey, QString::number(settings.plan.delaySeconds())},
            {CodeKey, yesOrNo(settings.plan.code)}};
}

kestrova::DelayRange delaysOfValues(const QVariantMap &values, QStringList &corrections)
{
    kestrova::DelayRange standard;
    // With plan/delay in the file but neither end of the range, that delay is both ends: 0.5 gives
    // 5 and 5, a range of no width.
    if (values.contains(DelayKey) && !values.contains(DelayFromKey) && !values.contains(DelayToKey)) {
        QStringList ignored; // the plan's own reading tells of a delay it cannot use
        const int delay = planOfValues(values, ignored).plan.delayTenths;
        return {delay, delay};
    }
    const QString number = QStringLiteral("数");
    const auto end = [&](const QString &key, int standardTenths, const QString &name) {
        const double seconds = valueAt(values, key, standardTenths / 10.0, doubleOf, name, number, corrections);
        return tenthsIn(seconds, 0, LargestDelayTenths, standardTenths, name, corrections);
    };
    return {end(DelayFromKey, standard.fromTenths, QStringLiteral("网络延迟下限")),
            end(DelayToKey, standard.toTenths, QStringLiteral("网络延迟上限"))};
}

QVariantMap valuesOfDelays(const kestrova::DelayRange &delays)
{
    return {{DelayFromKey, QString::number(delays.fromTenths / 10.0)},
            {DelayToKey, QString::number(delays.toTenths / 10.0)}};
}

QVariantMap valuesOfRules(const kestrova::BidRules &rules)
{
    return {{WindowKey, QString::number(rules.window)}, {StepKey, QString::number(rules.step)}};
}

QString correctionsMessage(const QStringList &corrections)
{
    // No corrections give an empty message, which startupProblem() hands out as nothing wrong.
    if (corrections.isEmpty())
        return {};
    return QStringLiteral("方案设置中有不可用的值，改用了标准值：\n%1").arg(corrections.join(QLatin1Char('\n')));
}
