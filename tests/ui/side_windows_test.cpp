// The windows beside the main window: one of each, whatever is asked how often, and none
// of them keeps the program running once the main window is closed.
#include "app/program.h"
#include "form_controls.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

struct SideWindowCommand {
    const char *action;
    const char *window;
};
constexpr SideWindowCommand SideWindows[] = {{"actManageMonths", "monthsWindow"},
                                             {"actPriceCurves", "curvesWindow"},
                                             {"actRiseTable", "riseWindow"},
                                             {"actReplay", "replayWindow"}};

} // namespace

class SideWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_program.reset(); }

    void eachCommandShowsOneWindowOfItsOwn();
    void closingTheMainWindowEndsTheProgram(); // last: it runs the program's event loop

private:
    QTemporaryDir m_data;
    std::unique_ptr<Program> m_program;
    TForm1 *m_form = nullptr;
};

void SideWindowsTest::init()
{
    m_program = std::make_unique<Program>(DataFolder(m_data.path()));
    m_form = &m_program->form();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

// Asked again, a window hidden or shown comes back: the same one, to the front.
void SideWindowsTest::eachCommandShowsOneWindowOfItsOwn()
{
    for (const SideWindowCommand &command : SideWindows) {
        QWidget *first = windowShownBy(*m_form, command.action, command.window);
        QVERIFY2(first && first->isWindow(), command.window);
        first->hide();
        QCOMPARE(windowShownBy(*m_form, command.action, command.window), first);
        QCOMPARE(windowShownBy(*m_form, command.action, command.window), first);
        QCOMPARE(m_form->findChildren<QWidget *>(QLatin1String(command.window)).size(), 1);
        QVERIFY(first->isVisible());
    }
}

// The program's own event loop ends when the main window closes, with every side window
// open; a guard ends it with another code when it would not.
void SideWindowsTest::closingTheMainWindowEndsTheProgram()
{
    for (const SideWindowCommand &command : SideWindows)
        QVERIFY2(windowShownBy(*m_form, command.action, command.window), command.window);
    QTimer::singleShot(0, m_form, &QWidget::close);
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
    guard.start(10000);
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(SideWindowsTest)
#include "side_windows_test.moc"
