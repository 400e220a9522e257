/*
 * Lets the user edit the bid window, the bid step and the network delay range, and shows the
 * measured typing time and send error as plain text beside them. The fields are filled from the
 * settings store when the dialog is built, and nothing is written back until OK runs accept.
 * Cancel goes to reject, so the settings stay as they were.
 */
#include "ui/plan_test/bid_rules_dialog.h"

#include "model/plan_settings.h"
#include "ui/common/delay_range_fields.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox *yuanBox(QWidget *parent, const char *name, int minimum, int maximum, int step, int value)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // The range is set before the value: a new spin box allows 0 to 99 and would cut a window of
    // 300 down to 99. A stored value outside the given limits is cut to the nearest one in the
    // same way.
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" 元"));
    return box;
}

} // namespace

// The step starts at 1, not 0, because bids have to be multiples of it; the window may be 0.
BidRulesDialog::BidRulesDialog(PlanSettingsStore &settings, const kestrova::TypingTime &typing,
                               const kestrova::SendError &sendError, QWidget *parent)
    : QDialog(parent), m_settings(settings),
      m_window(yuanBox(this, "spnBidWindow", 0, PlanSettingsStore::LargestWindow, 100, settings.rules().window)),
      m_step(yuanBox(this, "spnBidStep", 1, PlanSettingsStore::LargestStep, 10, settings.rules().step)),
      m_delays(new DelayRangeFields("spnRulesDelayFrom", "spnRulesDelayTo", settings.delays(), this))
{
    setObjectName(QStringLiteral("bidRulesDialog"));
    setWindowTitle(QStringLiteral("出价规则"));
    // Qt shows this text in place of the number at the box's minimum, so a window of 0 reads "不限".
    m_window->setSpecialValueText(QStringLiteral("不限"));
    auto *explained = new QLabel(
        QStringLiteral("拍卖最后半小时内，修改的出价只在到达时所显示最低价的上下区间内有效，"
                       "且须为出价单位的整数倍；11:30:00.0 之后到达的出价无效。默认区间 ±300 元，单位 100 元。"),
        this);
    explained->setWordWrap(true);
    auto *uniform =
        new QLabel(QStringLiteral("出价发出后到达所需的时间，在此范围内均匀取值；两端相等即为固定延迟。"), this);
    uniform->setWordWrap(true);
    // Both measurements are turned into text once, here; an open dialog does not follow later
    // ones.
    auto *typed = new QLabel(QString::fromStdString(typing.text()), this);
    typed->setObjectName(QStringLiteral("lblTypingTime"));
    typed->setWordWrap(true);
    auto *sent = new QLabel(QString::fromStdString(sendError.text()), this);
    sent->setObjectName(QStringLiteral("lblSendError"));
    sent->setWordWrap(true);
    auto *measured = new QHBoxLayout;
    measured->addWidget(typed);
    measured->addWidget(sent);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("出价区间 ±(&W)"), m_window);
    form->addRow(QStringLiteral("出价单位(&S)"), m_step);
    form->addRow(QStringLiteral("网络延迟(&D)"), m_delays);
    // The empty label puts the explanation in the field column, right under the delay fields it
    // describes.
    form->addRow(QString(), uniform);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explained);
    layout->addLayout(form);
    layout->addLayout(measured);
    layout->addWidget(buttons);
    // OK must reach this class's accept, which stores the values before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &BidRulesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &BidRulesDialog::reject);
    // Opened at the width its lines ask for and the height they take there: the layout's
    // minimum alone wraps the words into a column too short to hold them.
    adjustSize();
}

void BidRulesDialog::accept()
{
    // Starts from the stored rules and changes two fields, so whatever else the rules hold is
    // kept.
    kestrova::BidRules rules = m_settings.rules();
    rules.window = m_window->value();
    rules.step = m_step->value();
    m_settings.setRules(rules);
    // The boxes show a range kept the other way round (a kestrova.ini written so by hand)
    // from its shorter end: that is no change of it.
    if (m_delays->range() != m_settings.delays().ordered())
        m_settings.setDelaysCentringPlan(m_delays->range());
    // The base class closes the dialog with the accepted result; it comes last, so whoever waits
    // for that result finds the settings already updated.
    QDialog::accept();
}
