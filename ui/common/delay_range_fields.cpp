/*
 * Builds two spin boxes that together edit one delay range, and converts between their seconds and
 * the range's whole tenths. An edit goes through keepInOrder, which drags the other box along if
 * needed and then emits rangeChanged; showRange sets both boxes with their signals blocked, so
 * neither happens.
 */
#include "ui/common/delay_range_fields.h"

#include "auction/plan.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// The longest delay the plan settings take, in seconds.
constexpr double LongestDelay = 2.0;

QDoubleSpinBox *delayBox(QWidget *parent, const char *name)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0.0, LongestDelay);
    box->setSingleStep(0.1);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" 秒"));
    // Without this each keystroke would count as a new value, and a half-typed number could
    // already drag the other box along.
    box->setKeyboardTracking(false);
    return box;
}

int tenthsOf(const QDoubleSpinBox &box) { return kestrova::nearestTenths(box.value()).value_or(0); }

} // namespace

DelayRangeFields::DelayRangeFields(const char *fromName, const char *toName, const kestrova::DelayRange &range,
                                   QWidget *parent)
    : QWidget(parent), m_from(delayBox(this, fromName)), m_to(delayBox(this, toName))
{
    showRange(range);
    // A label's letter gives its buddy the focus only when the buddy takes focus; the proxy
    // passes it on, and keeps this widget out of the Tab chain.
    setFocusPolicy(m_from->focusPolicy());
    setFocusProxy(m_from);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_from);
    layout->addWidget(new QLabel(QStringLiteral("至"), this));
    layout->addWidget(m_to);
    connect(m_from, &QDoubleSpinBox::valueChanged, this, [this] { keepInOrder(m_from); });
    connect(m_to, &QDoubleSpinBox::valueChanged, this, [this] { keepInOrder(m_to); });
}

kestrova::DelayRange DelayRangeFields::range() const { return {tenthsOf(*m_from), tenthsOf(*m_to)}; }

void DelayRangeFields::showRange(const kestrova::DelayRange &range)
{
    // Both are blocked before either is set: going from 0.2–0.5 to 1.0–1.5, the first box passes
    // the old second value for a moment.
    const QSignalBlocker blockFrom(m_from);
    const QSignalBlocker blockTo(m_to);
    m_from->setValue(range.shortestTenths() / 10.0);
    m_to->setValue(range.longestTenths() / 10.0);
}

void DelayRangeFields::keepInOrder(QDoubleSpinBox *moved)
{
    // Compared in whole tenths, not as doubles. With 0.5 and 0.8 shown, moving the first to 1.2
    // sets the second to 1.2; the blocker keeps that from emitting rangeChanged twice.
    if (tenthsOf(*m_from) > tenthsOf(*m_to)) {
        QDoubleSpinBox *other = moved == m_from ? m_to : m_from;
        const QSignalBlocker blockOther(other);
        other->setValue(moved->value());
    }
    emit rangeChanged();
}
