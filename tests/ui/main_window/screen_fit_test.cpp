/*
 * Opens the real main window once and compares its size, place, controls, fonts and grid with the
 * design's numbers times one expected factor. The factor comes from the environment in
 * initTestCase, which must succeed before the tests mean anything. The tests share that one window
 * and only read from it, so they do not depend on each other's order.
 */
#include "form_controls.h"
#include "ui/common/design_scale.h"
#include "ui/main_window/tform1.h"

#include <QHeaderView>
#include <QScreen>
#include <QTest>

// Run once per screen (see CMakeLists.txt): KESTROVA_EXPECTED_SCALE is the factor the design
// must be drawn at there, worked out by hand from the screen's size.
class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theWholeDesignIsScaledByOneFactor();
    void theWindowSitsInsideTheAvailableArea();
    void fontsAndRowsScaleWithTheLayout();

private:
    // Rounds to the nearest pixel, halves upwards: at 0.75 the design width 1362 gives 1021.5 and
    // so 1022.
    int scaled(int design) const { return qRound(design * m_expected); }

    double m_expected = 1.0;
    std::unique_ptr<TForm1> m_form;
};

void ScreenFitTest::initTestCase()
{
    bool ok = false;
    m_expected = qEnvironmentVariable("KESTROVA_EXPECTED_SCALE").toDouble(&ok);
    QVERIFY2(ok, "KESTROVA_EXPECTED_SCALE is not set");
    m_form = std::make_unique<TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void ScreenFitTest::theWholeDesignIsScaledByOneFactor()
{
    QCOMPARE(m_form->size(), QSize(scaled(1362), scaled(807)));
    // Equal limits mean the window cannot be resized away from the chosen factor.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    const struct {
        const char *name;
        QRect design;
    } controls[] = {
        {"lv1", {1, 0, 1275, 769}},      {"btn_CostPrice", {1282, 0, 75, 25}}, {"btn20_56S_", {1282, 546, 75, 25}},
        {"lst1", {1282, 577, 75, 192}},  {"btn1_close", {1282, 775, 75, 25}},  {"edt1", {449, 779, 74, 21}},
        {"btn_Tag", {529, 778, 74, 23}}, {"lbl1", {402, 782, 45, 16}},         {"BtnAbout", {1201, 775, 75, 25}},
        {"chk1", {10, 781, 97, 17}},
    };
    for (const auto &c : controls) {
        const QRect actual = control<QWidget>(*m_form, c.name)->geometry();
        // For edt1 at 0.75 the left edge 449 becomes 337 and the right edge 523 becomes 392, a
        // width of 55, while scaled(74) is 56.
        const QRect expected(scaled(c.design.x()), scaled(c.design.y()), scaled(c.design.width()),
                             scaled(c.design.height()));
        // Edges are scaled, not sizes, so a size may differ from its own rounding by one.
        QVERIFY2(qAbs(actual.left() - expected.left()) <= 1 && qAbs(actual.top() - expected.top()) <= 1 &&
                     qAbs(actual.width() - expected.width()) <= 1 && qAbs(actual.height() - expected.height()) <= 1,
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                .arg(c.name)
                                .arg(actual.x())
                                .arg(actual.y())
                                .arg(actual.width())
                                .arg(actual.height())));
        QVERIFY2(m_form->rect().contains(actual), c.name);
    }
}

void ScreenFitTest::theWindowSitsInsideTheAvailableArea()
{
    const QRect available = m_form->screen()->availableGeometry();
    // Unscaled, the window keeps its design position; at another factor it moves to the corner of
    // the available area.
    if (m_expected == 1.0) {
        QCOMPARE(m_form->pos(), QPoint(16, 15));
        return;
    }
    QCOMPARE(m_form->pos(), available.topLeft());
    // pos() includes the window frame but size() does not, so the allowance is added before asking
    // whether it fits.
    if (m_expected > DesignScale::ReadableFloor) // at the floor a too small screen cannot hold it
        QVERIFY(available.contains(QRect(m_form->pos(), m_form->size() + DesignScale::FrameAllowance)));
}

void ScreenFitTest::fontsAndRowsScaleWithTheLayout()
{
    QCOMPARE(m_form->font().pixelSize(), scaled(11));
    QCOMPARE(control<QLabel>(*m_form, "lbl1")->font().pixelSize(), scaled(13));
    QCOMPARE(control<QListView>(*m_form, "lst1")->font().pixelSize(), scaled(11));
    const auto *grid = control<QTableView>(*m_form, "lv1");
    // An unset variable reads as 0 here, which a visible column cannot match, so the check fails.
    QCOMPARE(grid->horizontalHeader()->sectionSize(1), qEnvironmentVariableIntValue("KESTROVA_EXPECTED_MONTH_COLUMN"));
    QCOMPARE(grid->horizontalHeader()->sectionSize(24), grid->horizontalHeader()->sectionSize(1));
    // The time column takes an eighteenth of the grid's width.
    QCOMPARE(grid->horizontalHeader()->sectionSize(0), qEnvironmentVariableIntValue("KESTROVA_EXPECTED_TIME_COLUMN"));
    // This is an upper bound: at 0.75 the 17 becomes 13, and rows up to 14 pixels pass.
    QVERIFY(grid->verticalHeader()->defaultSectionSize() <= scaled(17) + 1);
}

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
