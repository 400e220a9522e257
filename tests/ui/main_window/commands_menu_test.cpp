// The way in to every command from the main window: the menu button and the grid's
// context menu are one menu, opened by the keyboard from any control, every command in it
// reached by its letter; the first-step line, the tooltips and the about box.
#include "app/program.h"
#include "form_controls.h"
#include "message_box_catcher.h"
#include "ui/common/file_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// Every command a new user should find in the menu, by its object name.
const QStringList EveryCommand = {"actImportMonths", "actExportCsv",      "actCopy",           "actPasteMonths",
                                  "actManageMonths", "actUndoMonths",     "actRedoMonths",     "actRemoveMonths",
                                  "actPriceCurves",  "actRiseTable",      "actPlanTestWindow", "actBidRulesBox",
                                  "actReplay",       "actPracticeRecord", "actDayWindow"};

// The key that opens the menu from a control: each way is tried from some control.
struct Opening {
    const char *from;
    int key;
    Qt::KeyboardModifiers modifiers;
};
const Opening Openings[] = {{"lv1", Qt::Key_F10, Qt::NoModifier},      {"edt1", Qt::Key_Menu, Qt::NoModifier},
                            {"btn9_45S_", Qt::Key_M, Qt::AltModifier}, {"lst1", Qt::Key_F10, Qt::ShiftModifier},
                            {"lv1", Qt::Key_Menu, Qt::NoModifier},     {"chk2", Qt::Key_F10, Qt::NoModifier}};

QChar mnemonicOf(const QAction *action)
{
    const QString key = QKeySequence::mnemonic(action->text()).toString();
    return key.isEmpty() ? QChar() : key.back();
}

} // namespace

class CommandsMenuTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theGridsMenuAndTheMenuButtonListTheSameCommands();
    void everyCommandIsReachedByKeysAlone();
    void everyContextMenuHasItsLetters();
    void theFirstStartSaysWhatToDoFirst();
    void tooltipsSayWhatTheButtonsAndColoursMean();
    void theAboutBoxSaysWhatTheProgramIsAndWhereItsFilesAre();

private:
    QMenu *menu() const { return control<QMenu>(*m_form, "mnuCommands"); }
    // The menu's entries as it shows them, separators left out.
    QList<QAction *> entries() const;

    QTemporaryDir m_data;
    std::unique_ptr<Program> m_program;
    TForm1 *m_form = nullptr;
};

void CommandsMenuTest::init()
{
    // A month of the user's, so that every command can be used.
    QFile::remove(m_data.filePath(QStringLiteral("months.csv")));
    QVERIFY(
        QFile::copy(QStringLiteral(X11_FIXTURES "/three-months.csv"), m_data.filePath(QStringLiteral("months.csv"))));
    m_program = std::make_unique<Program>(DataFolder(m_data.path()));
    m_form = &m_program->form();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void CommandsMenuTest::cleanup()
{
    m_program.reset();
    setFileChooser({});
}

QList<QAction *> CommandsMenuTest::entries() const
{
    QList<QAction *> shown;
    for (QAction *action : m_form->grid()->actions()) {
        if (!action->isSeparator())
            shown << action;
    }
    return shown;
}

void CommandsMenuTest::theGridsMenuAndTheMenuButtonListTheSameCommands()
{
    auto *button = control<QPushButton>(*m_form, "btnMenu");
    button->click();
    QVERIFY(QTest::qWaitForWindowExposed(menu()));
    menu()->hide();
    QVERIFY(m_form->rect().contains(button->geometry()));
    // Opened from the grid, the menu shows the grid's commands, every one with a letter of its own.
    QCOMPARE(m_form->grid()->contextMenuPolicy(), Qt::CustomContextMenu);
    emit m_form->grid()->customContextMenuRequested(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(menu()));
    QCOMPARE(menu()->actions(), m_form->grid()->actions());
    menu()->hide();
    QStringList names;
    QSet<QChar> letters;
    for (const QAction *action : entries()) {
        names << action->objectName();
        const QChar letter = mnemonicOf(action);
        QVERIFY2(!letter.isNull(), qPrintable(action->text()));
        QVERIFY2(!letters.contains(letter), qPrintable(action->text()));
        letters.insert(letter);
    }
    QCOMPARE(QSet<QString>(names.begin(), names.end()), QSet<QString>(EveryCommand.begin(), EveryCommand.end()));
}

// Each command once the keys have opened the menu and typed its letter; a box or a file
// chooser the command opens is cancelled, a question answered Yes (the months removed so
// that undo and redo have something to do, which the next passes reach).
void CommandsMenuTest::everyCommandIsReachedByKeysAlone()
{
    setFileChooser([] { return QString(); });
    QTimer closer;
    connect(&closer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(10);
    MessageBoxCatcher catcher;
    QSet<QString> reached;
    int opening = 0;
    for (int pass = 0; pass < 3; ++pass) {
        for (QAction *action : entries()) {
            if (!action->isEnabled() || reached.contains(action->objectName()))
                continue;
            const Opening &way = Openings[opening++ % std::size(Openings)];
            m_form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_form));
            auto *from = control<QWidget>(*m_form, way.from);
            from->setFocus();
            QSignalSpy triggered(action, &QAction::triggered);
            const QChar letter = mnemonicOf(action);
            // The menu may open in a loop of its own: its letter is typed once it shows.
            QTimer::singleShot(0, [letter] {
                QTimer *poll = new QTimer;
                connect(poll, &QTimer::timeout, [poll, letter] {
                    if (QWidget *popup = QApplication::activePopupWidget()) {
                        poll->deleteLater();
                        poll->stop();
                        QTest::keyClick(popup, letter.toLower().toLatin1());
                    }
                });
                poll->start(5);
            });
            // Keys pressed in the same millisecond as the last are taken for the same event
            // by Qt's shortcuts: a person's keys come apart.
            QTest::qWait(20);
            bool seen = false;
            catcher.run([&] {
                QTest::keyClick(from, Qt::Key(way.key), way.modifiers);
                seen = QTest::qWaitFor([&] { return triggered.size() == 1; }, 5000);
            });
            QVERIFY2(seen, qPrintable(action->objectName() + " from " + way.from));
            reached.insert(action->objectName());
            // A window the command opened goes again, so that the main window is in front.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window != m_form && window->isVisible() && !qobject_cast<QMenu *>(window))
                    window->hide();
            }
        }
    }
    QCOMPARE(reached, QSet<QString>(EveryCommand.begin(), EveryCommand.end()));
}

// In every window the menu opens, each context menu's entries have letters of their own.
void CommandsMenuTest::everyContextMenuHasItsLetters()
{
    for (const char *command :
         {"actManageMonths", "actPriceCurves", "actRiseTable", "actPlanTestWindow", "actReplay", "actPracticeRecord"})
        control<QAction>(*m_form, command)->trigger();
    int menus = 0;
    for (const QWidget *widget : m_form->findChildren<QWidget *>()) {
        if (widget->contextMenuPolicy() != Qt::ActionsContextMenu)
            continue;
        ++menus;
        QSet<QChar> letters;
        for (const QAction *action : widget->actions()) {
            if (action->isSeparator())
                continue;
            const QChar letter = mnemonicOf(action);
            const QString where = widget->objectName() + QStringLiteral(": ") + action->text();
            QVERIFY2(!letter.isNull() && !letters.contains(letter), qPrintable(where));
            letters.insert(letter);
        }
    }
    QVERIFY(menus >= 6);
}

void CommandsMenuTest::theFirstStartSaysWhatToDoFirst()
{
    TForm1 form; // the built-in months alone, as on a first start
    form.show();
    auto *line = control<QLabel>(form, "lblFirstStep");
    QVERIFY(!line->isVisible());
    form.sayWhatToDoFirst();
    QVERIFY(line->isVisible());
    QVERIFY(line->text().contains(QStringLiteral("我的月份")));
    QVERIFY(line->text().contains(QStringLiteral("菜单")));
    // Whole in its place, clear of the controls beside it.
    QVERIFY(line->heightForWidth(line->width()) <= line->height());
    for (const char *beside : {"btn_clear", "btnMenu", "BtnAbout"})
        QVERIFY2(!line->geometry().intersects(control<QWidget>(form, beside)->geometry()), beside);
    // Once the user has months, the step is taken.
    form.setMonths(m_program->form().workspace().table());
    QVERIFY(!line->isVisible());
    // With months of the user's from the start, there is nothing to say.
    m_form->sayWhatToDoFirst();
    QVERIFY(!control<QLabel>(*m_form, "lblFirstStep")->isVisible());
}

void CommandsMenuTest::tooltipsSayWhatTheButtonsAndColoursMean()
{
    for (const TForm1::ControlDesign &design : secondButtons()) {
        const QString tip = control<QPushButton>(*m_form, design.name)->toolTip();
        QVERIFY2(tip.contains(QStringLiteral("11:29:%1").arg(design.baseRow + 20)), design.name);
        QCOMPARE(tip.contains(QStringLiteral("粗体")), design.bold);
    }
    const QAbstractItemModel *grid = m_form->grid()->model();
    const int submission = grid->rowCount() - 1;
    QVERIFY(grid->index(submission, 1).data(Qt::ToolTipRole).toString().contains(QStringLiteral("红色")));
    QVERIFY(grid->index(submission, 5).data(Qt::ToolTipRole).toString().contains(QStringLiteral("绿色")));
    QVERIFY(grid->index(submission, 6).data(Qt::ToolTipRole).isNull());
    QVERIFY(grid->index(0, 1).data(Qt::ToolTipRole).isNull());
    // The built-in months say their year; the user's own their header.
    QVERIFY(grid->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString().startsWith(QStringLiteral("2019年1月")));
    QVERIFY(grid->headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString().startsWith(QStringLiteral("2019年5月")));
    QVERIFY(grid->headerData(6, Qt::Horizontal, Qt::ToolTipRole).toString().contains(QStringLiteral("2026年9月")));
    TForm1 builtIn;
    QVERIFY(builtIn.grid()
                ->model()
                ->headerData(13, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .startsWith(QStringLiteral("2020年1月")));
}

void CommandsMenuTest::theAboutBoxSaysWhatTheProgramIsAndWhereItsFilesAre()
{
    MessageBoxCatcher catcher;
    const auto seen = catcher.run([this] { control<QPushButton>(*m_form, "BtnAbout")->click(); });
    QCOMPARE(seen.size(), std::size_t(1));
    QCOMPARE(seen[0].caption, QStringLiteral("信息"));
    QVERIFY(seen[0].text.startsWith(QStringLiteral("微信")));
    for (const QString &said : {QStringLiteral("Kestrova 1."), QStringLiteral("拍卖"), QStringLiteral("许可"),
                                QStringLiteral("LGPL"), QDir::toNativeSeparators(m_data.path())})
        QVERIFY2(seen[0].text.contains(said), qPrintable(said));
}

QTEST_MAIN(CommandsMenuTest)
#include "commands_menu_test.moc"
