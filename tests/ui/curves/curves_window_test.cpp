/*
 * Drives the price curves window as a user would, through actions, buttons and clicks on the
 * legend, and reads the outcome from titles, accessible texts, visibility and a saved picture.
 * Before each test a new program starts on an empty temporary data folder, and the curves are
 * opened from its main window, so stars and hidden months do not carry over. The test of the full
 * legend also opens a window of its own, over a table filled to capacity.
 */
#include "app/program.h"
#include "form_controls.h"
#include "month_fixtures.h"
#include "ui/common/file_dialogs.h"
#include "ui/curves/curves_widget.h"
#include "ui/curves/curves_window.h"

#include <QAction>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>

class CurvesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnceBesideTheMainWindow();
    void followsTheGridsView();
    void starredMonthsAndHiddenMonths();
    void savesAPictureOfWhatItShows();
    void everyLegendEntryOfAFullGridFitsAtTheSmallestSize();
    void escapeClosesItAndTheMainWindowStillEndsTheProgram();

private:
    QWidget *openCurves();
    CurvesWidget *plot() const { return control<CurvesWidget>(*m_curves, "curvesPlot"); }

    // The folder is declared before the program so that it is destroyed after it. The two plain
    // pointers below own nothing and are valid only from init until cleanup resets the program.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<Program> m_program;
    TForm1 *m_form = nullptr;
    QWidget *m_curves = nullptr;
};

void CurvesWindowTest::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    m_program = std::make_unique<Program>(DataFolder(m_data->path()));
    m_form = &m_program->form();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_curves = openCurves();
}

void CurvesWindowTest::cleanup()
{
    m_program.reset();
    // The chooser set by the picture test refers to a local variable of that test, so it must not
    // outlive it.
    setFileChooser({});
}

QWidget *CurvesWindowTest::openCurves() { return windowShownBy(*m_form, "actPriceCurves", "curvesWindow"); }

void CurvesWindowTest::opensOnceBesideTheMainWindow()
{
    QVERIFY(m_curves);
    QVERIFY(m_curves->isWindow());
    QVERIFY(!m_curves->isModal());
    QCOMPARE(m_curves->windowTitle(), QStringLiteral("价格曲线"));
    // Choosing the action again must give the same window, not a second one; the count of plots
    // below confirms it.
    QCOMPARE(openCurves(), m_curves);
    QCOMPARE(m_form->findChildren<CurvesWidget *>().size(), 1);
    QCOMPARE(m_form->size(), QSize(1362, 807)); // the main window is not changed
    QCOMPARE(m_curves->accessibleName(), QStringLiteral("价格曲线：原价"));
}

void CurvesWindowTest::followsTheGridsView()
{
    control<QPushButton>(*m_form, "btn9_45S_")->click();
    QCOMPARE(plot()->title(), QStringLiteral("45秒起涨幅"));
    QCOMPARE(m_curves->accessibleName(), QStringLiteral("价格曲线：45秒起涨幅"));
    QVERIFY2(plot()->accessibleDescription().contains(QStringLiteral("1月 1000")),
             qPrintable(plot()->accessibleDescription()));
    control<QPushButton>(*m_form, "btn_CostPrice")->click();
    QCOMPARE(plot()->title(), QStringLiteral("原价"));
}

void CurvesWindowTest::starredMonthsAndHiddenMonths()
{
    FormControls ui(*m_form);
    ui.edt1->setText(QStringLiteral("89700"));
    ui.btn_Tag->click();
    // The star follows the entered price: 4月 is marked because its figure is the 89700 typed
    // above.
    QVERIFY(plot()->accessibleDescription().contains(QStringLiteral("4月 89700 ★")));

    QVERIFY(plot()->isMonthShown(1));
    // A click on a legend entry toggles its month, so the second click brings it back. Entries are
    // counted from 0.
    QTest::mouseClick(plot(), Qt::LeftButton, {}, plot()->legendEntry(1).center());
    QVERIFY(!plot()->isMonthShown(1));
    QTest::mouseClick(plot(), Qt::LeftButton, {}, plot()->legendEntry(1).center());
    QVERIFY(plot()->isMonthShown(1));
}

void CurvesWindowTest::everyLegendEntryOfAFullGridFitsAtTheSmallestSize()
{
    // Declared before the window that is built on it, so it is destroyed after it.
    const kestrova::Workspace full(tableOf(kestrova::MonthTable::Capacity));
    CurvesWindow window(full);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The larger of the two minimums is taken in each direction, as either may be the one that
    // limits the window.
    window.resize(window.minimumSizeHint().expandedTo(window.minimumSize()));
    auto *plot = control<CurvesWidget>(window, "curvesPlot");
    // The layout may settle only after events are handled, hence the retry. The entries are
    // measured once the plot is at its own minimum, where room is tightest.
    QTRY_COMPARE(plot->size(), plot->minimumSize());
    for (int month = 0; month < kestrova::MonthTable::Capacity; ++month)
        QVERIFY2(plot->rect().contains(plot->legendEntry(month)), qPrintable(QString::number(month)));
    QTest::mouseClick(plot, Qt::LeftButton, {}, plot->legendEntry(23).center());
    QVERIFY(!plot->isMonthShown(23));
}

void CurvesWindowTest::savesAPictureOfWhatItShows()
{
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("curves.png"));
    // Takes the place of the file dialog, which would wait for a user.
    setFileChooser([&path] { return path; });
    control<QAction>(*m_curves, "actSaveCurves")->trigger();

    const QImage saved(path);
    QVERIFY(!saved.isNull());
    const qreal ratio = m_curves->devicePixelRatioF();
    // The picture is in device pixels: at a ratio of 2, a plot of 800 × 600 must give 1600 × 1200.
    QCOMPARE(saved.size(), plot()->size() * ratio);
    std::set<QRgb> colours;
    // Every third pixel in each direction, about a ninth of them, is enough to tell curves from an
    // empty picture, which would have a single colour.
    for (int y = 0; y < saved.height(); y += 3) {
        for (int x = 0; x < saved.width(); x += 3)
            colours.insert(saved.pixel(x, y));
    }
    QVERIFY2(colours.size() > 10, "the picture is blank");
}

void CurvesWindowTest::escapeClosesItAndTheMainWindowStillEndsTheProgram()
{
    // Qt ends the program when the last window with this attribute closes; if the curves had it,
    // leaving them open would keep the program running after the main window is closed.
    QVERIFY(!m_curves->testAttribute(Qt::WA_QuitOnClose));
    QTest::keyClick(m_curves, Qt::Key_Escape);
    QVERIFY(!m_curves->isVisible());
    // Escape only hides the window: opening it again shows the same one.
    QCOMPARE(openCurves(), m_curves);
    QVERIFY(m_curves->isVisible());
}

QTEST_MAIN(CurvesWindowTest)
#include "curves_window_test.moc"
