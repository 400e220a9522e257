#pragma once

#include "form_controls.h"
#include "formats/csv.h"
#include "formats/month_file.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QTest>

// Driving the user's months as a user does: the months window, the month editor, the
// clipboard, and reading back what was stored.

// Months as a spreadsheet copies them: tab-separated, the header row and then `rows` rows.
inline QString copiedFromASpreadsheet(const std::vector<kestrova::Month> &months, int rows)
{
    std::vector<std::vector<std::string>> records = {{kestrova::TimeHeader}};
    for (const kestrova::Month &month : months)
        records[0].push_back(month.header);
    for (int row = 0; row < rows; ++row) {
        records.push_back({kestrova::rowLabel(row)});
        for (const kestrova::Month &month : months)
            records.back().push_back(month.cells[static_cast<std::size_t>(row)]);
    }
    return QString::fromStdString(kestrova::writeTabSeparated(records));
}

// Types as an input method does, which is how Chinese is typed.
inline void typeText(QLineEdit *box, const QString &text)
{
    box->setFocus();
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(box, &typed);
}

// Waits until `window` is the active window, where the keys go.
inline bool activated(QWidget *window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline std::vector<kestrova::Month> monthsStoredIn(const QString &path)
{
    return kestrova::readMonthFile(readAll(path).toStdString()).months;
}

inline QWidget *monthsWindowOf(const QWidget &form)
{
    QWidget *window = windowShownBy(form, "actManageMonths", "monthsWindow");
    if (!window || !activated(window))
        qFatal("the months window did not show");
    return window;
}

// Opens the month editor with the months window's `button`.
inline QDialog *openEditor(const QWidget &form, const char *button)
{
    control<QPushButton>(*monthsWindowOf(form), button)->click();
    auto *editor = control<QDialog>(form, "monthEditor");
    if (!activated(editor))
        qFatal("the month editor did not show");
    return editor;
}

// The open cell editor of the price column, if any.
inline QLineEdit *openPriceCell(QDialog *editor)
{
    auto *prices = control<QTableView>(*editor, "priceTable");
    for (QLineEdit *open : prices->viewport()->findChildren<QLineEdit *>()) {
        if (open->isVisible())
            return open;
    }
    return nullptr;
}

// Types as a user does: the price's keys into the selected cell, then Enter.
inline void typePrice(QDialog *editor, int row, const QString &price)
{
    auto *prices = control<QTableView>(*editor, "priceTable");
    prices->setFocus();
    prices->setCurrentIndex(prices->model()->index(row, 0));
    QTest::keyClick(prices, Qt::Key_F2);
    QLineEdit *box = openPriceCell(editor);
    QVERIFY(box);
    QTest::keyClicks(box, price);
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_VERIFY(!openPriceCell(editor));
}

inline QPushButton *okButton(QDialog *editor)
{
    return control<QDialogButtonBox>(*editor, "")->button(QDialogButtonBox::Ok);
}
