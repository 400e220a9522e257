// The yardstick: a plain Qt window with the same widgets at the same places, whose grid
// is a QTableWidget refilled item by item, as a window written the straightforward way
// would do it. It shows the same figures, computed by the same analysis code.
#include "analysis/views.h"
#include "bench/window_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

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
        m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
        m_table->horizontalHeader()->setDefaultSectionSize(50);
        m_table->setColumnWidth(0, 70);
        QStringList headers{QStringLiteral("时间")};
        for (int run = 0; run < 2; ++run)
            for (int month = 1; month <= 12; ++month)
                headers << QStringLiteral("%1月").arg(month);
        m_table->setHorizontalHeaderLabels(headers);
        m_list = new QListWidget(this);
        m_list->setGeometry(1282, 577, 75, 192);

        addButton(QStringLiteral("btn_CostPrice"), QStringLiteral("原价"), 0, [this] {
            m_summary.clear();
            m_grid.clear();
            kestrova::buildCostPriceView(m_grid, m_summary, m_months);
            refill();
        });
        const int seconds[] = {25, 30, 35, 36, 38, 40, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56};
        int top = 26;
        for (const int second : seconds) {
            addButton(QStringLiteral("btn%1_%2S").arg(top / 26 + 1).arg(second), QStringLiteral("%1秒").arg(second),
                      top, [this, second] {
                          kestrova::buildRelativeView(m_grid, m_summary, m_memory, second - 20, m_months);
                          refill();
                      });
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

        kestrova::buildInitialView(m_grid, m_summary, m_months);
        refill();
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

    void refill()
    {
        m_table->clearContents();
        m_table->setRowCount(m_grid.rowCount());
        for (int row = 0; row < m_grid.rowCount(); ++row) {
            const kestrova::GridRow &gridRow = m_grid.row(row);
            m_table->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(gridRow.caption())));
            for (int month = 0; month < gridRow.subItemCount(); ++month) {
                auto *item = new QTableWidgetItem(QString::fromStdString(gridRow.subItem(month)));
                item->setTextAlignment(Qt::AlignCenter);
                if (row == m_grid.rowCount() - 1)
                    item->setBackground(month == 0 || month == 3 ? QColor(255, 69, 0) : QColor(127, 255, 0));
                m_table->setItem(row, month + 1, item);
            }
        }
        m_list->clear();
        for (const std::string &line : m_summary.lines())
            m_list->addItem(QString::fromStdString(line));
    }

    const kestrova::MonthTable m_months;
    kestrova::PriceGrid m_grid;
    kestrova::SummaryList m_summary;
    kestrova::MarkMemory m_memory;
    QTableWidget *m_table = nullptr;
    QListWidget *m_list = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ReferenceWindow window;
    return runWindowProbe(window, viewCommands(window), argc > 1 ? std::atoi(argv[1]) : 0);
}
