#include "ui/day/day_window.h"

#include "auction/chance_backtest.h"
#include "auction/plan_tried.h"
#include "auction/plan_words.h"
#include "auction/rise_plan.h"
#include "clock/day_plan.h"
#include "model/day_servers.h"
#include "model/plan_settings.h"
#include "model/time_check.h"
#include "ui/common/digits_entry.h"
#include "ui/common/widget_commands.h"
#include "ui/day/check_words.h"
#include "ui/day/day_servers_dialog.h"
#include "ui/day/words_label.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>

#include <utility>

namespace {

// The clock is read 40 times a second: each tenth shows, none twice.
constexpr int TickMs = 25;
constexpr int FlashMs = 600;
// Room for Beijing's clock beside a browser, and for each countdown on one line.
constexpr int Width = 360;

// A label of plain text on one line; large and bold at `pixelSize`.
QLabel *line(QWidget *parent, const char *name, int pixelSize = 0)
{
    auto *shown = new QLabel(parent);
    shown->setObjectName(QLatin1String(name));
    shown->setTextFormat(Qt::PlainText);
    if (pixelSize > 0) {
        QFont font = shown->font();
        font.setPixelSize(pixelSize);
        font.setBold(true);
        shown->setFont(font);
    }
    return shown;
}

// A label of plain text wrapped to the window's width between words.
QLabel *words(QWidget *parent, const char *name)
{
    auto *shown = new WordsLabel(parent);
    shown->setObjectName(QLatin1String(name));
    return shown;
}

} // namespace

DayWindow::DayWindow(PlanSettingsStore &settings, DayServersStore &servers, TimeCheck &checker, DayClock clock,
                     QWidget *parent)
    : QWidget(parent, Qt::Window), m_settings(settings), m_servers(servers), m_checker(checker),
      m_clock(std::move(clock)), m_time(line(this, "lblDayClock", 40)), m_offset(words(this, "lblDayOffset")),
      m_plan(words(this, "lblDayPlan")), m_watch(line(this, "lblDayWatch")), m_send(line(this, "lblDaySend")),
      m_price(digitsEntry(this, "edtDayPrice", 5, QStringLiteral("看价秒的价格"))), m_bid(line(this, "lblDayBid", 24)),
      m_window(words(this, "lblDayWindow")), m_sound(new QCheckBox(QStringLiteral("提示音(&S)"), this)),
      m_onTop(new QCheckBox(QStringLiteral("总在最前(&T)"), this))
{
    setObjectName(QStringLiteral("dayWindow"));
    setWindowTitle(QStringLiteral("当天"));
    closeOnEscape(this);
    m_sound->setObjectName(QStringLiteral("chkDaySound"));
    m_sound->setChecked(true);
    m_onTop->setObjectName(QStringLiteral("chkDayOnTop"));
    auto *priceCaption = new QLabel(QStringLiteral("看到的价格(&P)"), this);
    priceCaption->setBuddy(m_price);

    // The longest texts fit 360 × 300. Each countdown a line of its own, never broken
    // inside it; the price typed at the left, the bid it gives after it, so that nothing
    // moves as the countdowns and the bid change.
    auto *price = new QHBoxLayout;
    price->addWidget(priceCaption);
    price->addWidget(m_price);
    price->addSpacing(12);
    price->addWidget(m_bid, 1);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setVerticalSpacing(3);
    layout->addWidget(m_time, 0, 0, 1, 2);
    layout->addWidget(m_offset, 1, 0, 1, 2);
    layout->addWidget(m_plan, 2, 0, 1, 2);
    layout->addWidget(m_watch, 3, 0, 1, 2);
    layout->addWidget(m_send, 4, 0, 1, 2);
    layout->addLayout(price, 5, 0, 1, 2);
    layout->addWidget(m_window, 6, 0, 1, 2);
    layout->addWidget(m_sound, 7, 0);
    layout->addWidget(m_onTop, 7, 1);
    setFixedWidth(Width);

    addCommand(this, "actDayServers", QStringLiteral("校时服务器(&S)…"), this, &DayWindow::editServers);
    addCommand(this, "actDayCheck", QStringLiteral("重新校时(&R)"), this, &DayWindow::checkTime);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(m_price, &QLineEdit::textChanged, this, &DayWindow::showBid);
    connect(m_price, &QLineEdit::inputRejected, this, [this] {
        // Told before the text changes: a text changed and acceptable is a paste cut to the
        // box's five digits, said with the bid it gives; what is refused is no price.
        if (m_price->text() != m_priceShown && m_price->hasAcceptableInput()) {
            m_priceCut = QStringLiteral("粘贴的内容多于五位，只取了 %1，请核对").arg(m_price->text());
            return;
        }
        m_window->setText(QStringLiteral("价格只收数字：五位，半角"));
        fitTexts();
    });
    connect(m_onTop, &QCheckBox::toggled, this, [this](bool onTop) {
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        show();
    });
    const auto replan = [this] {
        showPlan();
        showBid();
    };
    connect(&m_settings, &PlanSettingsStore::planChanged, this, replan);
    connect(&m_settings, &PlanSettingsStore::rulesChanged, this, replan);
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(TickMs);
    connect(&m_ticker, &QTimer::timeout, this, &DayWindow::showTime);
    m_recheck.setInterval(CheckEveryMs);
    connect(&m_recheck, &QTimer::timeout, this, [this] {
        if (!kestrova::day::inClosingMinute(m_clock.now()))
            checkTime();
    });

    m_offset->setText(QStringLiteral("正在校时…"));
    showPlan();
    showBid();
    showTime();
}

// The clock runs and the servers are asked while the window is open, minimised included;
// each opening checks anew.
void DayWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_ticker.isActive())
        return;
    m_ticker.start();
    m_recheck.start();
    showTime();
    checkTime();
}

void DayWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    m_ticker.stop();
    m_recheck.stop();
}

void DayWindow::setMonths(const kestrova::MonthTable &table)
{
    m_months = table.months();
    showPlan();
    showBid();
}

void DayWindow::checkTime()
{
    const QPointer<DayWindow> window(this);
    m_checker.check(m_servers.servers(), [window](const TimeCheck::Result &result) {
        if (!window)
            return;
        DayWindow &shown = *window;
        const bool checkedBefore = shown.m_clock.corrected();
        if (result.sample) {
            shown.m_clock.correct(result.sample->offset);
            shown.showTime(); // the corrected time at once, no longer grey
        }
        shown.m_offset->setText(CheckWords::line(result, checkedBefore, shown.m_clock.now()));
        shown.m_offset->setToolTip(CheckWords::tip(result));
        shown.fitTexts();
    });
}

void DayWindow::showTime()
{
    const kestrova::sntp::Clock now = m_clock.now();
    m_time->setText(QString::fromStdString(kestrova::day::beijingClockText(now)));
    const bool grey = !m_clock.corrected();
    if (grey != !m_time->styleSheet().isEmpty())
        m_time->setStyleSheet(grey ? QStringLiteral("color: #888888;") : QString());

    const kestrova::Plan &plan = m_settings.plan();
    const kestrova::sntp::Clock watchAt = kestrova::day::todayAt(now, plan.watchSecond);
    const kestrova::sntp::Clock sendAt = kestrova::day::todayAt(now, plan.submit.secondsPast1129());
    m_watch->setText(QStringLiteral("看价 11:29:%1：%2")
                         .arg(plan.watchSecond, 2, 10, QLatin1Char('0'))
                         .arg(QString::fromStdString(kestrova::day::countdownText(now, watchAt))));
    m_send->setText(QStringLiteral("出价 11:29:%1：%2")
                        .arg(plan.submit.secondsPast1129(), 4, 'f', 1, QLatin1Char('0'))
                        .arg(QString::fromStdString(kestrova::day::countdownText(now, sendAt))));
    for (const kestrova::day::Cue cue : m_cues.due(now, watchAt, sendAt)) {
        switch (cue) {
        case kestrova::day::Cue::Watch:
            tellReached(m_watch);
            m_price->setFocus(); // the price of the watch second is typed next
            break;
        case kestrova::day::Cue::Send: tellReached(m_send); break;
        case kestrova::day::Cue::LastCheck: checkTime(); break; // before the minute that counts
        }
    }
}

void DayWindow::tellReached(QLabel *label)
{
    if (m_sound->isChecked())
        QApplication::beep();
    label->setStyleSheet(QStringLiteral("background: #ffeca0;"));
    QTimer::singleShot(FlashMs, label, [label] { label->setStyleSheet(QString()); });
    emit reached(label->objectName());
}

void DayWindow::showPlan()
{
    const kestrova::Plan &plan = m_settings.plan();
    const std::vector<kestrova::PlanOnMonth> outcomes = kestrova::tryPlan(m_months, plan, m_settings.rules());
    // What the plan is expected to win next month; the timing that assumes and the count sent
    // exactly on the moment in the tooltip, for the line to fit.
    const kestrova::SendTiming timing{m_sendError, m_settings.delays()};
    const double expected =
        kestrova::expectedPlanWins(m_months, plan.watchSecond, plan.add, plan.submit, timing, m_settings.rules());
    const std::string expectedWords = kestrova::expectedWinsWords(expected, static_cast<int>(m_months.size()));
    m_plan->setText(QString::fromStdString(kestrova::planWords(plan) + "：" + expectedWords));
    m_plan->setToolTip(QString::fromStdString("按你的出价时刻预计（" + timing.text() + "）：" + expectedWords +
                                              "\n准时发出：" + kestrova::planResultWords(plan, outcomes)));
    fitTexts();
}

void DayWindow::setSendError(const kestrova::SendError &error)
{
    m_sendError = error;
    showPlan();
}

// The wrapped texts need more height as they grow: the window takes what its width asks.
void DayWindow::fitTexts()
{
    if (const int needed = layout()->totalHeightForWidth(width()); needed > 0)
        setFixedHeight(needed);
}

void DayWindow::showBid()
{
    const kestrova::Plan &plan = m_settings.plan();
    const kestrova::BidRules &rules = m_settings.rules();
    m_priceShown = m_price->text();
    const std::optional<int> bid = kestrova::day::bidFor(m_priceShown.toStdString(), plan.add);
    if (!bid) {
        m_bid->setText(QStringLiteral("出价 —"));
        m_window->setText(QStringLiteral("看价秒到时，输入看到的价格（五位数字）"));
        fitTexts();
        return;
    }
    m_bid->setText(QStringLiteral("出价 %1").arg(*bid));
    QStringList said;
    if (!m_priceCut.isEmpty())
        said << std::exchange(m_priceCut, QString());
    if (!rules.wholeSteps(*bid))
        said << QStringLiteral("注意：出价须为") + QString::fromStdString(kestrova::stepWords(rules.step));
    const std::optional<kestrova::day::ArrivalRange> range =
        kestrova::day::arrivalRange(m_months, *bid - plan.add, plan);
    if (rules.window > 0 && range) {
        said << QStringLiteral("按往月，到达时价格约 %1–%2，出价须在它 ±%3 之内")
                    .arg(range->lowest)
                    .arg(range->highest)
                    .arg(rules.window);
        if (*bid < range->lowest - rules.window || *bid > range->highest + rules.window)
            said << QStringLiteral("注意：按往月，这个出价到达时会超出区间");
    }
    m_window->setText(said.join(QLatin1Char('\n')));
    fitTexts();
}

void DayWindow::editServers()
{
    DayServersDialog dialog(m_servers, this);
    if (dialog.exec() == QDialog::Accepted)
        checkTime();
}
