/*
 * Splits one table between two views of the same model: this one keeps the row labels and the
 * answer columns, the other the amounts. They share the selection model and follow each other's
 * vertical scroll bar, while section sizes and commands are taken over once, in the constructor,
 * so `amounts` must have its model, sizes and actions before this view is built. The split and
 * this view's fixed width are worked out again at each model reset, since the number of amounts
 * may change.
 */
#include "ui/rise/answers_view.h"

#include "ui/rise/rise_table_model.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

AnswersView::AnswersView(QTableView *amounts, RiseTableModel *model, QWidget *parent)
    : QTableView(parent), m_amounts(amounts), m_model(model)
{
    setObjectName(QStringLiteral("riseAnswers"));
    setAccessibleName(QStringLiteral("各起始秒覆盖 75%、90% 和全部月份所需的涨幅"));
    setModel(model);
    // Comes after setModel(), which gives the view a selection model of its own; the shared one
    // must belong to the same model.
    setSelectionModel(amounts->selectionModel());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setDefaultSectionSize(amounts->horizontalHeader()->defaultSectionSize());
    verticalHeader()->setDefaultSectionSize(amounts->verticalHeader()->defaultSectionSize());
    verticalHeader()->setMinimumWidth(amounts->verticalHeader()->minimumWidth());
    amounts->verticalHeader()->hide();
    // Both keep room for a horizontal scroll bar, so that their rows stay level.
    amounts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The two connections don't chase each other: a scroll bar emits valueChanged only when its
    // value really changes.
    connect(amounts->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, amounts->verticalScrollBar(), &QScrollBar::setValue);
    addActions(amounts->actions());
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(this, &QTableView::doubleClicked, amounts, &QTableView::doubleClicked);
    connect(model, &QAbstractItemModel::modelReset, this, &AnswersView::splitColumns);
    splitColumns();
}

void AnswersView::splitColumns()
{
    const int answers = m_model->columnCount() - m_model->amountColumnCount();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const bool answer = column >= m_model->amountColumnCount();
        setColumnHidden(column, !answer);
        m_amounts->setColumnHidden(column, answer);
    }
    // Exactly wide enough for the labels, the answers and the frame: three answers at 52 pixels
    // take 156 besides the other two.
    const int labels = std::max(verticalHeader()->sizeHint().width(), verticalHeader()->minimumWidth());
    setFixedWidth(labels + answers * horizontalHeader()->defaultSectionSize() + 2 * frameWidth());
}
