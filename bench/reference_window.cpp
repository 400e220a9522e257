// The yardstick: a bare Qt window with the same widgets at the same places, whose grid is
// a QTableWidget refilled item by item, as a window written the straightforward way would
// do it. It shows the same kind of figures, worked out inline from the built-in table: no
// analysis code, no icon, no desktop identity.
#include "bench/window_probe.h"
#include "data/price_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <map>

namespace {

// Every widget is made a child of the window, so Qt deletes it with the window and the raw
// pointers below need no cleanup. Once the constructor has placed them, a view changes only
// through `refill`, called from a button.
class ReferenceWindow : public QWidget {
public:
    ReferenceWindow()
    {
        setFixedSize(1362, 807);
        setWindowTitle(QStringLiteral("Kestrova2019-2020"));
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        setFont(font);

        m_table = new QTableWidget(0, 25, this);
        m_table->setGeometry(1, 0, 1275, 769);
        m_table->verticalHeader()->hide();
        // The row height comes from the window's own font metrics, so this has to follow
        // `setFont`; before it, the default font would decide the height.
        m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
        m_table->horizontalHeader()->setDefaultSectionSize(50);
        m_table->setColumnWidth(0, 70);
        // One caption for the time column and 2 × 12 for the months give 25, the column count the
        // table was made with.
        QStringList headers{QStringLiteral("时间")};
        for (int run = 0; run < 2; ++run)
            for (int month = 1; month <= 12; ++month)
                headers << QStringLiteral("%1月").arg(month);
        m_table->setHorizontalHeaderLabels(headers);
        m_list = new QListWidget(this);
        m_list->setGeometry(1282, 577, 75, 192);

        addButton(QStringLiteral("btn_CostPrice"), QStringLiteral("原价"), 0, [this] { refill(0, false); });
        // A second becomes a starting row by subtracting 20: 25 starts at row 5, 56 at row 36. The
        // steps are uneven, so the list is written out.
        const int seconds[] = {25, 30, 35, 36, 38, 40, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56};
        int top = 26;
        for (const int second : seconds) {
            // The position also numbers the button: at 26 it is 26 / 26 + 1 = 2, named btn2_25S,
            // and the last, at 546, is btn22_56S. `viewCommands` finds buttons by names of this
            // form. `second` is captured by value because the click comes after the loop has
            // ended.
            addButton(QStringLiteral("btn%1_%2S").arg(top / 26 + 1).arg(second), QStringLiteral("%1秒").arg(second),
                      top, [this, second] { refill(second - 20, true); });
            top += 26;
        }
        auto *entry = new QLineEdit(this);
        entry->setGeometry(449, 779, 74, 21);
        (new QLabel(QStringLiteral("价格："), this))->setGeometry(402, 782, 45, 16);
        (new QLabel(this))->setGeometry(609, 786, 42, 13);
        (new QCheckBox(QStringLiteral("显示网格"), this))->setGeometry(10, 781, 97, 17);
        (new QCheckBox(QStringLiteral("打标多选"), this))->setGeometry(657, 782, 97, 17);
        for (const auto &[text, x, width] : {std::tuple{"标记", 529, 74}, std::tuple{"清空标记", 753, 75},
                                             std::tuple{"关于", 1201, 75}, std::tuple{"关闭", 1282, 75}})
            (new QPushButton(QString::fromUtf8(text), this))->setGeometry(x, 775, width, 25);

        // Comes last because `refill` writes to both the table and the list.
        refill(0, false);
    }

private:
    template <typename Action>
    void addButton(const QString &name, const QString &caption, int top, Action action)
    {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setGeometry(1282, top, 75, 25);
        connect(button, &QPushButton::clicked, this, action);
    }

    // Rows from `first` on; with `rises`, each price less the month's price at `first`.
    void refill(int first, bool rises)
    {
        using kestrova::PriceTable;
        m_table->clearContents();
        m_table->setRowCount(kestrova::TableRowCount - first);
        std::map<int, int> closes;
        for (int row = first; row < kestrova::TableRowCount; ++row) {
            const int at = row - first;
            m_table->setItem(at, 0, new QTableWidgetItem(QString::fromUtf8(PriceTable[row][0])));
            for (int month = 1; month <= kestrova::MonthCount; ++month) {
                QString text = QString::fromUtf8(PriceTable[row][month] ? PriceTable[row][month] : "");
                // Rows after `CloseRow` keep their text as it is. With `first` at 5, a month at
                // 89500 there and 89800 further down shows 300.
                if (rises && row <= kestrova::CloseRow)
                    text = QString::number(text.toInt() - QString::fromUtf8(PriceTable[first][month]).toInt());
                // Counted after the subtraction, so the list tallies rises in a rise view and
                // prices in the cost-price view.
                if (row == kestrova::CloseRow)
                    ++closes[text.toInt()];
                auto *item = new QTableWidgetItem(text);
                item->setTextAlignment(Qt::AlignCenter);
                if (row == kestrova::LastTableRow)
                    item->setBackground(month == 1 || month == 4 ? QColor(255, 69, 0) : QColor(127, 255, 0));
                m_table->setItem(at, month, item);
            }
        }
        m_list->clear();
        // The map is sorted by figure, so the list runs from lowest to highest; two months closing
        // at 89500 give 89500x:2.
        for (const auto &[figure, count] : closes)
            m_list->addItem(rises ? QStringLiteral("%1 共:%2").arg(figure).arg(count)
                                  : QStringLiteral("%1x:%2").arg(figure).arg(count));
    }

    QTableWidget *m_table = nullptr;
    QListWidget *m_list = nullptr;
};

} // namespace

// The optional argument is the number of click rounds; without it only the first paint and the
// memory figure are printed.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ReferenceWindow window;
    return runWindowProbe(window, viewCommands(window), argc > 1 ? std::atoi(argv[1]) : 0);
}
