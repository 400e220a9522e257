// The window at twice the design resolution (run with QT_SCALE_FACTOR=2): the layout
// scales as a whole, no caption is cut, and the coloured cells stay on their cells.
#include "form_controls.h"
#include "ui/main_window/tform1.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>

// Shows one main window, grabs it once into m_image before the first check, and compares that
// picture with the live widgets and with the design's numbers. Positions are worked out in the
// window's own coordinates and doubled to find the pixel in the picture. The caption check needs
// no picture: it measures the texts with each control's font.
class HiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowScalesAsAWhole();
    void noCaptionIsCut();
    void colouredCellsStayOnTheirCells();

private:
    TForm1 m_form;
    QImage m_image;
};

void HiDpiTest::initTestCase()
{
    m_form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_form));
    // The factors of 2 below rest on this ratio. Without QT_SCALE_FACTOR=2 the run stops here,
    // since a failure in initTestCase skips the test functions.
    QCOMPARE(m_form.devicePixelRatio(), 2.0);
    m_image = m_form.grab().toImage();
}

void HiDpiTest::windowScalesAsAWhole()
{
    QCOMPARE(m_image.size(), QSize(2 * 1362, 2 * 807));
    for (QWidget *control : m_form.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QImage picture = control->grab().toImage();
        QCOMPARE(picture.size(), 2 * control->size());
    }
    // A button's face lies at twice its design place: inside "原价" (1282, 0, 75, 25),
    // not on the grid to its left.
    const QColor face = m_image.pixelColor(2 * 1282 + 6, 2 * 0 + 6);
    const QColor gridBackground = m_image.pixelColor(2 * 1200, 2 * 400);
    QVERIFY(face != gridBackground);
}

void HiDpiTest::noCaptionIsCut()
{
    for (QWidget *control : m_form.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A control without a text property gives an empty string here and is passed over.
        const QString text = control->property("text").toString();
        if (text.isEmpty())
            continue;
        // A button's face keeps 8 units for its edges, so one 75 wide has 67 for its caption; a
        // check box, though also a QAbstractButton, is given its full width.
        const int room = qobject_cast<QAbstractButton *>(control) && !control->inherits("QCheckBox")
                             ? control->width() - 8
                             : control->width();
        QVERIFY2(control->fontMetrics().horizontalAdvance(text) <= room, qPrintable(control->objectName()));
    }
    const QFontMetrics grid = FormControls(m_form).lv1->fontMetrics();
    QVERIFY(grid.horizontalAdvance(QStringLiteral("11:29:20秒")) <=
            FormControls(m_form).lv1->horizontalHeader()->sectionSize(0));
    QVERIFY(grid.horizontalAdvance(QStringLiteral("89500")) <=
            FormControls(m_form).lv1->horizontalHeader()->sectionSize(1));
}

void HiDpiTest::colouredCellsStayOnTheirCells()
{
    const QTableView *grid = FormControls(m_form).lv1;
    const int last = grid->model()->rowCount() - 1;
    const QList<QColor> colours = {{255, 69, 0}, {127, 255, 0}, {127, 255, 0}, {255, 69, 0}, {127, 255, 0}};
    for (int month = 1; month <= 5; ++month) {
        const QRect cell = grid->visualRect(grid->model()->index(last, month));
        const QPoint inWindow = grid->viewport()->mapTo(&m_form, cell.topLeft() + QPoint(3, 3));
        QCOMPARE(m_image.pixelColor(2 * inWindow), colours[month - 1]);
        // This point lies in the row above: with a cell from 100 to 119, 20 high, it is 119 - 20 -
        // 3 = 96, four above the cell's top.
        const QPoint below = grid->viewport()->mapTo(&m_form, cell.bottomLeft() + QPoint(3, -cell.height() - 3));
        QCOMPARE(m_image.pixelColor(2 * below), QColor(Qt::white));
    }
}

QTEST_MAIN(HiDpiTest)
#include "hidpi_test.moc"
