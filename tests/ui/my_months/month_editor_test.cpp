#include "app/program.h"
#include "formats/typed_price.h"
#include "message_box_catcher.h"
#include "month_fixtures.h"
#include "months_driving.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include <memory>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

const kestrova::Month November = januaryRaisedBy("2026年11月", 300);

// What the clipboard holds for a paste.
enum class Clipboard { Text, HtmlOnly, ImageOnly };

void fillClipboard(Clipboard kind, const QString &text)
{
    auto *data = new QMimeData;
    switch (kind) {
    case Clipboard::Text: data->setText(text); break;
    case Clipboard::HtmlOnly: data->setHtml(QStringLiteral("<b>89300</b>")); break;
    case Clipboard::ImageOnly: data->setImageData(QImage(4, 4, QImage::Format_RGB32)); break;
    }
    QApplication::clipboard()->setMimeData(data);
}

// Text that is no text: every byte, with the line breaks and tabs a column splits at.
QString binaryText()
{
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes += static_cast<char>((i * 37) % 256);
    return QString::fromLatin1(bytes);
}

QString column(const QStringList &values, const QString &end = QString())
{
    return values.join(QLatin1Char('\n')) + end;
}

QStringList pricesOf(const kestrova::Month &month, int count)
{
    QStringList prices;
    for (int row = 0; row < count; ++row)
        prices << QString::fromStdString(month.cells[static_cast<std::size_t>(row)]);
    return prices;
}

// Types into the current price cell as a user does: the first key opens the cell, the
// rest go into it; the cell is left open.
QLineEdit *typeIntoCurrentCell(QDialog *editor, const QString &text)
{
    auto *prices = control<QTableView>(*editor, "priceTable");
    prices->setFocus();
    QTest::keyClicks(prices, text.left(1));
    QLineEdit *cell = openPriceCell(editor);
    if (cell)
        QTest::keyClicks(cell, text.mid(1));
    return cell;
}

} // namespace

Q_DECLARE_METATYPE(Clipboard)

// The month editor against what a user may type or paste: nothing ends the program or
// loses what was typed, and a refused paste changes nothing. (How fast each is decided is
// bench/months_window_bench's.)
class MonthEditorTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void anyPasteIsDecidedAtOnceAndNeverHalfApplied_data();
    void anyPasteIsDecidedAtOnceAndNeverHalfApplied();
    void typingAnythingShowsOnItsCell();
    void enterTypesDownTheColumnAndNeverAccepts();
    void tabLeavesThePriceColumn();
    void ctrlEnterAcceptsAndCtrlCCopiesTheMonth();
#ifndef Q_OS_WIN
    void aFailedSaveKeepsTheEditorWithEverythingTyped();
#endif

private:
    QDialog *newMonth();
    QStringList typedPrices() const;
    QTableView *prices() const { return control<QTableView>(*m_editor, "priceTable"); }
    QString problem() const { return control<QLabel>(*m_editor, "lblEditorProblem")->text(); }
    QString dataFile() const { return m_data->filePath(QStringLiteral("months.csv")); }

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<Program> m_program;
    TForm1 *m_form = nullptr;
    QDialog *m_editor = nullptr;
};

void MonthEditorTest::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    m_program = std::make_unique<Program>(DataFolder(m_data->path()));
    m_form = &m_program->form();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_editor = newMonth();
}

void MonthEditorTest::cleanup()
{
    m_editor = nullptr;
    m_program.reset();
}

QDialog *MonthEditorTest::newMonth()
{
    QDialog *editor = openEditor(*m_form, "btnNewMonth");
    typeText(control<QLineEdit>(*editor, "edtMonthHeader"), QStringLiteral("2026年11月"));
    return editor;
}

QStringList MonthEditorTest::typedPrices() const
{
    QStringList typed;
    for (int row = 0; row < prices()->model()->rowCount(); ++row)
        typed << prices()->model()->index(row, 0).data(Qt::EditRole).toString();
    return typed;
}

void MonthEditorTest::anyPasteIsDecidedAtOnceAndNeverHalfApplied_data()
{
    QTest::addColumn<Clipboard>("clipboard");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("refusal"); // part of the message; empty when the paste is taken
    QTest::addColumn<QStringList>("typedFromRow");

    const QString longLine(1'000'000, QLatin1Char('8'));
    const QStringList fortyOne = pricesOf(November, kestrova::CloseRow + 1);
    QTest::newRow("full-width digits") << Clipboard::Text << QStringLiteral("８９３００\n８９４００") << 0 << QString()
                                       << QStringList{"89300", "89400"};
    QTest::newRow("thousands separators")
        << Clipboard::Text << QStringLiteral("89,300\n89 400") << 0 << QString() << QStringList{"89300", "89400"};
    QTest::newRow("not a price above a price")
        << Clipboard::Text << QStringLiteral("88a00\n88600") << 0 << QString() << QStringList{"88a00", "88600"};
    QTest::newRow("trailing line ends") << Clipboard::Text << QStringLiteral("88700\n88800\n\n") << 8 << QString()
                                        << QStringList{"88700", "88800", "89000"};
    QTest::newRow("41 prices and a line end")
        << Clipboard::Text << column(fortyOne, QStringLiteral("\r\n")) << 0 << QString() << QStringList(fortyOne[0]);
    QTest::newRow("42 prices") << Clipboard::Text << column(fortyOne + QStringList{"99999"}) << 0
                               << QStringLiteral("剪贴板中有 42 个价格") << QStringList();
    QTest::newRow("a 1 MB line") << Clipboard::Text << longLine << 0 << QStringLiteral("不是价格") << QStringList();
    QTest::newRow("5 MB") << Clipboard::Text << longLine.repeated(5) << 0 << QStringLiteral("超过 1 MB")
                          << QStringList();
    QTest::newRow("binary") << Clipboard::Text << binaryText() << 0 << QStringLiteral("不是价格") << QStringList();
    QTest::newRow("HTML only") << Clipboard::HtmlOnly << QString() << 0 << QStringLiteral("剪贴板中没有文字")
                               << QStringList();
    QTest::newRow("an image only") << Clipboard::ImageOnly << QString() << 0 << QStringLiteral("剪贴板中没有文字")
                                   << QStringList();
    QTest::newRow("only line ends") << Clipboard::Text << QStringLiteral("\r\n\r\n") << 0
                                    << QStringLiteral("剪贴板中没有价格") << QStringList();
}

void MonthEditorTest::anyPasteIsDecidedAtOnceAndNeverHalfApplied()
{
    QFETCH(Clipboard, clipboard);
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QString, refusal);
    QFETCH(QStringList, typedFromRow);
    typePrice(m_editor, 10, QStringLiteral("89000"));
    const QStringList before = typedPrices();
    fillClipboard(clipboard, text);
    prices()->setFocus();
    prices()->setCurrentIndex(prices()->model()->index(row, 0));
    const auto seen = MessageBoxCatcher().run([&] { QTest::keyClick(prices(), Qt::Key_V, Qt::ControlModifier); });

    QVERIFY(m_editor->isVisible());
    if (refusal.isEmpty()) {
        QVERIFY2(seen.empty(), seen.empty() ? "" : qPrintable(seen[0].text));
        for (int i = 0; i < typedFromRow.size(); ++i)
            QCOMPARE(typedPrices().at(row + i), typedFromRow[i]);
    } else {
        QCOMPARE(seen.size(), std::size_t{1});
        QVERIFY2(seen[0].text.startsWith(QStringLiteral("没有粘贴。")) && seen[0].text.contains(refusal),
                 qPrintable(seen[0].text));
        QCOMPARE(typedPrices(), before);
    }
}

// Whatever is typed in a cell is shown there as a mistake of its own; the row below is
// judged against the last valid price, and the cell takes no more than a price needs.
void MonthEditorTest::typingAnythingShowsOnItsCell()
{
    typePrice(m_editor, 0, QStringLiteral("88000"));
    typePrice(m_editor, 5, QStringLiteral("88a00"));
    typePrice(m_editor, 6, QStringLiteral("88600"));
    // Full-width, as a Chinese input method types it.
    prices()->setCurrentIndex(prices()->model()->index(7, 0));
    QTest::keyClick(prices(), Qt::Key_F2);
    typeText(openPriceCell(m_editor), QStringLiteral("８８５００"));
    QTest::keyClick(openPriceCell(m_editor), Qt::Key_Return);
    QCOMPARE(typedPrices().at(7), QStringLiteral("88500"));
    QCOMPARE(problem(),
             QString::fromStdString(kestrova::rowLabel(5)) + QStringLiteral("：应为五位数的价格（10000–99999）"));
    QVERIFY(prices()->model()->index(6, 0).data(Qt::ToolTipRole).toString().isEmpty());
    QVERIFY(prices()->model()->index(7, 0).data(Qt::ToolTipRole).toString().contains(QStringLiteral("88600")));
    QVERIFY(!okButton(m_editor)->isEnabled());

    prices()->setCurrentIndex(prices()->model()->index(8, 0));
    QTest::keyClick(prices(), Qt::Key_F2);
    QLineEdit *cell = openPriceCell(m_editor);
    QVERIFY(cell);
    QTest::keyClicks(cell, QString(40, QLatin1Char('9')));
    QCOMPARE(cell->text().size(), qsizetype{kestrova::MaxTypedPriceLength});
}

// As in a spreadsheet: Enter commits the cell and goes down a row, typing or not; it
// never accepts the editor, so a half-typed month is never saved by accident.
void MonthEditorTest::enterTypesDownTheColumnAndNeverAccepts()
{
    typePrice(m_editor, 0, QStringLiteral("88000"));
    QCOMPARE(prices()->currentIndex().row(), 1);
    QVERIFY(okButton(m_editor)->isEnabled()); // a month already, but not yet the one meant
    QTest::keyClick(prices(), Qt::Key_Return);
    QTest::keyClick(prices(), Qt::Key_Enter, Qt::KeypadModifier); // the number pad's Enter
    QCOMPARE(prices()->currentIndex().row(), 3);
    QLineEdit *cell = typeIntoCurrentCell(m_editor, QStringLiteral("88100"));
    QVERIFY(cell);
    QTest::keyClick(cell, Qt::Key_Return);
    QCOMPARE(typedPrices().at(3), QStringLiteral("88100"));
    QCOMPARE(prices()->currentIndex().row(), 4);
    QTest::keyClick(control<QLineEdit>(*m_editor, "edtMonthHeader"), Qt::Key_Return);
    QTest::keyClick(control<QLineEdit>(*m_editor, "edtMonthHeader"), Qt::Key_Enter, Qt::KeypadModifier);

    QVERIFY(m_editor->isVisible());
    QVERIFY(!QFile::exists(dataFile()));
}

void MonthEditorTest::tabLeavesThePriceColumn()
{
    QLineEdit *cell = typeIntoCurrentCell(m_editor, QStringLiteral("88000"));
    QVERIFY(cell);
    QTest::keyClick(cell, Qt::Key_Tab);
    QCOMPARE(typedPrices().at(0), QStringLiteral("88000"));
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus && focus != prices() && !prices()->isAncestorOf(focus));
    // And from the column itself, with no cell open.
    prices()->setFocus();
    QTest::keyClick(prices(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != prices());
}

// OK on purpose by Ctrl+Enter, the cell being typed in committed first; Ctrl+C copies the
// month in the file's layout, which pastes back as the same month.
void MonthEditorTest::ctrlEnterAcceptsAndCtrlCCopiesTheMonth()
{
    fillClipboard(Clipboard::Text, column(pricesOf(November, kestrova::CloseRow)));
    prices()->setFocus();
    prices()->setCurrentIndex(prices()->model()->index(0, 0));
    QTest::keyClick(prices(), Qt::Key_V, Qt::ControlModifier);
    prices()->setCurrentIndex(prices()->model()->index(kestrova::CloseRow, 0));
    QTest::keyClick(prices(), Qt::Key_C, Qt::ControlModifier);
    const kestrova::MonthFileReading copied =
        kestrova::readPastedMonths(QApplication::clipboard()->text().toStdString());
    QVERIFY(!copied.error);
    QCOMPARE(copied.months.size(), std::size_t{1});
    QCOMPARE(copied.months[0].cells[kestrova::CloseRow - 1], November.cells[kestrova::CloseRow - 1]);

    QLineEdit *cell = typeIntoCurrentCell(m_editor, QString::fromStdString(November.cells[kestrova::CloseRow]));
    QVERIFY(cell);
    QTest::keyClick(cell, Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(!m_form->findChild<QDialog *>(QStringLiteral("monthEditor")));
    const std::vector<kestrova::Month> stored = monthsStoredIn(dataFile());
    QCOMPARE(stored.size(), std::size_t{1});
    for (int row = 0; row <= kestrova::CloseRow; ++row)
        QCOMPARE(stored[0].cells[static_cast<std::size_t>(row)], November.cells[static_cast<std::size_t>(row)]);
}

#ifndef Q_OS_WIN
// A save that fails (here a full disk) keeps the editor open with everything typed and the
// reason under the table; once the cause is gone, OK saves the same month.
void MonthEditorTest::aFailedSaveKeepsTheEditorWithEverythingTyped()
{
    fillClipboard(Clipboard::Text, copiedFromASpreadsheet({November}, kestrova::TableRowCount));
    prices()->setFocus();
    QTest::keyClick(prices(), Qt::Key_V, Qt::ControlModifier);
    const QStringList typed = typedPrices();

    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{100, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    const auto seen = MessageBoxCatcher().run([&] { okButton(m_editor)->click(); });
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(seen.empty());
    QVERIFY(m_editor->isVisible());
    QVERIFY2(problem().contains(QStringLiteral("无法写入")), qPrintable(problem()));
    QCOMPARE(typedPrices(), typed);
    QVERIFY(!QFile::exists(dataFile()));

    okButton(m_editor)->click();
    QTRY_VERIFY(!m_form->findChild<QDialog *>(QStringLiteral("monthEditor")));
    QCOMPARE(monthsStoredIn(dataFile()).size(), std::size_t{1});
    QVERIFY(monthsStoredIn(dataFile())[0].sameRecordAs(November));
}
#endif

QTEST_MAIN(MonthEditorTest)
#include "month_editor_test.moc"
