// What the main window adds around its form so that a new user finds their way: the menu
// button with every command of the grid's menu, the keys that open it from anywhere in the
// window, the first-step line, the tooltips and the about box.
#include "ui/common/message_boxes.h"
#include "ui/main_window/tform1.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableView>

#include <algorithm>

namespace {

// In the bottom strip's free space, between 清空标记 and 关于.
constexpr QRect MenuButtonDesign{1120, 775, 75, 25};
constexpr QRect FirstStepDesign{834, 775, 280, 30};

// The account shown after "微信" in the about box.
const QString ContactAccount = QStringLiteral("kestrova-app");

// The seconds whose buttons the form draws bold.
bool isBoldSecond(const TForm1::ControlDesign &design) { return design.baseRow >= 0 && design.bold; }

} // namespace

void TForm1::createGuidance()
{
    // One menu, filled from the grid's actions each time it opens: the grid's context menu
    // and the menu button cannot drift apart.
    m_commandsMenu = new QMenu(this);
    m_commandsMenu->setObjectName(QStringLiteral("mnuCommands"));
    connect(m_commandsMenu, &QMenu::aboutToShow, this, [this] {
        m_commandsMenu->clear();
        m_commandsMenu->addActions(lv1->actions());
    });
    lv1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lv1, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { m_commandsMenu->popup(lv1->viewport()->mapToGlobal(at)); });

    // The menu opens beside the button without a loop of its own, the same way from the
    // mouse, its letter and the keys below.
    btnMenu = new QPushButton(QStringLiteral("菜单(&M) ▾"), this);
    btnMenu->setObjectName(QStringLiteral("btnMenu"));
    btnMenu->setGeometry(m_scale(MenuButtonDesign));
    connect(btnMenu, &QPushButton::clicked, this, [this] { popUpBeside(btnMenu); });
    btnMenu->setToolTip(QStringLiteral("所有命令：导入和管理月份、价格曲线、涨幅分布、方案回测、回放练习、当天……"
                                       "（Alt+M、F10 或菜单键；在表格上右键也是这个菜单）"));
    // The design's tab order ends with 关于; the menu button follows it.
    setTabOrder(BtnAbout, btnMenu);
    for (const QKeySequence &key :
         {QKeySequence(Qt::Key_F10), QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &TForm1::popUpCommands);

    // The menu key's own context menu (an entry box's copy and paste, say) would open over
    // the commands' menu once the key is let go.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->installEventFilter(this);

    lblFirstStep = new QLabel(this);
    lblFirstStep->setObjectName(QStringLiteral("lblFirstStep"));
    lblFirstStep->setGeometry(m_scale(FirstStepDesign));
    lblFirstStep->setWordWrap(true);
    lblFirstStep->hide();
}

bool TForm1::isKeyboardContextMenu(const QEvent *event)
{
    return event->type() == QEvent::ContextMenu &&
           static_cast<const QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard;
}

// Under the current cell while the grid has the focus, as its own menu would open; under
// the menu button from anywhere else.
void TForm1::popUpCommands()
{
    if (lv1->hasFocus()) {
        const QRect cell = lv1->visualRect(lv1->currentIndex());
        const QPoint at = cell.isValid() ? cell.bottomLeft() : QPoint();
        m_commandsMenu->popup(lv1->viewport()->mapToGlobal(at));
    } else {
        popUpBeside(btnMenu);
    }
}

// Below `button` where the screen has room, else above it.
void TForm1::popUpBeside(QWidget *button)
{
    const QRect screen = button->screen()->availableGeometry();
    const QSize size = m_commandsMenu->sizeHint();
    QPoint at = button->mapToGlobal(QPoint(0, button->height()));
    if (at.y() + size.height() > screen.bottom())
        at.setY(button->mapToGlobal(QPoint()).y() - size.height());
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() - size.width())));
    m_commandsMenu->popup(at);
}

void TForm1::sayWhatToDoFirst()
{
    if (!m_workspace.table().userMonths().empty())
        return;
    lblFirstStep->setText(
        QStringLiteral("第一次使用：点“菜单”（Alt+M）或在表格上右键，选“我的月份…”加上您自己的月份。"));
    lblFirstStep->show();
}

void TForm1::addToolTips()
{
    for (const ControlDesign &design : FormDesign) {
        if (design.baseRow < 0)
            continue;
        const int second = design.baseRow + 20;
        QString tip = QStringLiteral("表格改为每个月从 11:29:%1 到收盘的涨幅，汇总列出各涨幅有几个月").arg(second);
        if (isBoldSecond(design))
            tip += QStringLiteral("\n粗体只为醒目：35、42、45、48、54 秒这五个按钮加粗，作用与其它秒数按钮相同");
        findChild<QWidget *>(QLatin1String(design.name))->setToolTip(tip);
    }
    btn_CostPrice->setToolTip(QStringLiteral("表格改回每秒的价格，汇总列出各收盘价有几个月"));
    lst1->setToolTip(QStringLiteral("按收盘价（或涨幅）汇总：“数值 共:月份数”"));
}

void TForm1::BtnAboutClick()
{
    const QString path = m_dataFolderPath.isEmpty() ? QStringLiteral("（未设定）") : m_dataFolderPath;
    showMessageBox(
        this, QMessageBox::NoIcon, QStringLiteral("信息"),
        QStringLiteral("微信") + ContactAccount +
            QStringLiteral("\n\nKestrova %1：研究每月网上拍卖最后一分钟（11:29:20 至 11:30:00 收盘）逐秒价格的工具。\n"
                           "许可：专有软件，版权所有 2019-2026 Kestrova 开发者，可照原样安装使用；"
                           "界面用 Qt 6，按 GNU LGPL 第 3 版使用。\n"
                           "数据文件夹（您的月份、练习记录和设置）：%2")
                .arg(QStringLiteral(KESTROVA_VERSION), path));
}
