#include "ui/day/day_window.h"

#include "auction/plan_tried.h"
#include "auction/plan_words.h"
#include "clock/day_plan.h"
#include "model/day_servers.h"
#include "model/plan_settings.h"
#include "model/time_checker.h"
#include "ui/common/digits_entry.h"
#include "ui/common/widget_commands.h"
#include "ui/day/day_servers_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>

#include <cmath>

namespace {

// The clock is read 40 times a second: each tenth shows, none twice.
constexpr int TickMs = 25;
constexpr int FlashMs = 600;
// Room for Beijing's clock beside a browser, and for the longest texts in two columns.
constexpr int Width = 360;

QLabel *label(QWidget *parent, const char *name, int pixelSize = 0)
{
    auto *shown = new QLabel(parent);
    shown->setObjectName(QLatin1String(name));
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(pixelSize == 0);
    if (pixelSize > 0) {
        QFont font = shown->font();
        font.setPixelSize(pixelSize);
        font.setBold(true);
        shown->setFont(font);
    }
    return shown;
}

QString seconds(kestrova::sntp::Clock time, int decimals)
{
    return QString::number(std::abs(static_cast<double>(time.count()) / 1e9), 'f', decimals);
}

// The Beijing time of day of `utc` to the minute: "10:58".
QString beijingMinute(kestrova::sntp::Clock utc)
{
    return QString::fromStdString(kestrova::day::beijingClockText(utc)).left(5);
}

} // namespace

DayWindow::DayWindow(PlanSettingsStore &settings, DayServersStore &servers, TimeChecker &checker, DayClock clock,
                     QWidget *parent)
    : QWidget(parent, Qt::Window), m_settings(settings), m_servers(servers), m_checker(checker),
      m_clock(std::move(clock)), m_time(label(this, "lblDayClock", 40)), m_offset(label(this, "lblDayOffset")),
      m_plan(label(this, "lblDayPlan")), m_watch(label(this, "lblDayWatch")), m_send(label(this, "lblDaySend")),
      m_price(digitsEntry(this, "edtDayPrice", 5, QStringLiteral("看价秒的价格"))), m_bid(label(this, "lblDayBid", 24)),
      m_window(label(this, "lblDayWindow")), m_sound(new QCheckBox(QStringLiteral("提示音(&S)"), this)),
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

    // Two columns, so that the longest texts fit 360 × 300: the countdowns side by side, the
    // price typed beside the bid it gives.
    auto *price = new QHBoxLayout;
    price->addWidget(priceCaption);
    price->addWidget(m_price);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setVerticalSpacing(4);
    layout->addWidget(m_time, 0, 0, 1, 2);
    layout->addWidget(m_offset, 1, 0, 1, 2);
    layout->addWidget(m_plan, 2, 0, 1, 2);
    layout->addWidget(m_watch, 3, 0);
    layout->addWidget(m_send, 3, 1);
    layout->addLayout(price, 4, 0, Qt::AlignLeft);
    layout->addWidget(m_bid, 4, 1);
    layout->addWidget(m_window, 5, 0, 1, 2);
    layout->addWidget(m_sound, 6, 0);
    layout->addWidget(m_onTop, 6, 1);
    setFixedWidth(Width);

    addCommand(this, "actDayServers", QStringLiteral("校时服务器…"), this, &DayWindow::editServers);
    addCommand(this, "actDayCheck", QStringLiteral("重新校时"), this, &DayWindow::checkTime);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(m_price, &QLineEdit::textChanged, this, &DayWindow::showBid);
    connect(m_price, &QLineEdit::inputRejected, this, [this] {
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
    connect(&m_recheck, &QTimer::timeout, this, &DayWindow::checkTime);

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
    m_checker.check(m_servers.servers(), [window](const TimeChecker::Result &result) {
        if (!window)
            return;
        DayWindow &shown = *window;
        if (result.sample) {
            shown.m_clock.correct(result.sample->offset);
            shown.showTime(); // the corrected time at once, no longer grey
            shown.m_offset->setText(
                QStringLiteral("本机时钟%1 %2 秒（误差 ±%3 秒，%4，%5 校时）")
                    .arg(result.sample->offset >= kestrova::sntp::Clock::zero() ? QStringLiteral("慢")
                                                                                : QStringLiteral("快"))
                    .arg(seconds(result.sample->offset, 2), seconds(result.sample->roundTrip / 2, 2), result.server,
                         beijingMinute(shown.m_clock.now())));
            shown.m_offset->setToolTip(result.said.join(QLatin1Char('\n')));
            shown.fitTexts();
            return;
        }
        // The first problem in the line, every one in its tooltip.
        QString why = result.said.isEmpty() ? QStringLiteral("没有服务器") : result.said.front();
        if (result.said.size() > 1)
            why += QStringLiteral(" 等 %1 个问题").arg(result.said.size());
        shown.m_offset->setText(shown.m_clock.corrected() ? QStringLiteral("未能再次校时：%1，沿用上次的校时").arg(why)
                                                          : QStringLiteral("未能校时：%1，显示的是本机时间").arg(why));
        shown.m_offset->setToolTip(result.said.join(QLatin1Char('\n')));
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
    // Each countdown is told once as its moment comes; a new day starts them again.
    if (now < watchAt)
        m_toldWatch = false;
    else if (now - watchAt < std::chrono::seconds(1) && !m_toldWatch) {
        tellReached(m_watch, m_toldWatch);
        m_price->setFocus(); // the price of the watch second is typed next
    }
    if (now < sendAt)
        m_toldSend = false;
    else if (now - sendAt < std::chrono::seconds(1))
        tellReached(m_send, m_toldSend);
    // Once more at 11:25:00, before the minute that counts.
    const kestrova::sntp::Clock lastCheck = kestrova::day::todayAt(now, -240);
    if (now < lastCheck)
        m_checkedAt1125 = false;
    else if (!m_checkedAt1125 && now - lastCheck < std::chrono::minutes(1)) {
        m_checkedAt1125 = true;
        checkTime();
    }
}

void DayWindow::tellReached(QLabel *label, bool &told)
{
    if (told)
        return;
    told = true;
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
    m_plan->setText(QString::fromStdString(kestrova::planResultWords(plan, outcomes)));
    fitTexts();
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
    const std::optional<int> bid = kestrova::day::bidFor(m_price->text().toStdString(), plan.add);
    if (!bid) {
        m_bid->setText(QStringLiteral("出价 —"));
        m_window->setText(QStringLiteral("看价秒到时，输入看到的价格（五位数字）"));
        fitTexts();
        return;
    }
    m_bid->setText(QStringLiteral("出价 %1").arg(*bid));
    QStringList said;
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
