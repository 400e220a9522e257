/*
 * Serves one draft to a table view and keeps the list of its problems in step with it. Each setter
 * changes the draft, runs check() and only then emits its signals, so a slot that reads the model
 * sees problems that match the text. Price edits also report the rows to repaint; header and
 * submission edits show in no cell and emit draftChanged alone.
 */
#include "ui/my_months/month_draft_model.h"

#include "model/unicode_forms.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

namespace {

using kestrova::MonthDraft;

QString fromUtf8(const std::string &text) { return QString::fromStdString(text); }

} // namespace

MonthDraftModel::MonthDraftModel(MonthDraft draft, std::vector<kestrova::Month> others, QObject *parent)
    : QAbstractTableModel(parent), m_draft(std::move(draft)), m_others(std::move(others))
{
    // Fills m_problems before a view can ask for a cell, since data() looks up a problem for every
    // valid index.
    check();
}

void MonthDraftModel::check() { m_problems = kestrova::checkDraft(m_draft, m_others, toolkitUnicodeForms()); }

// The range runs to the last row because filled rows below repeat the edited price: with 41 rows,
// an edit in row 5 refreshes rows 5 to 40.
void MonthDraftModel::pricesChangedFrom(int row)
{
    check();
    emit dataChanged(index(row, 0), index(MonthDraft::PriceRows - 1, 0));
    emit draftChanged();
}

void MonthDraftModel::setHeader(const QString &header)
{
    m_draft.header = header.toStdString();
    check();
    emit draftChanged();
}

void MonthDraftModel::setSubmission(const QString &submission)
{
    m_draft.submission = submission.toStdString();
    check();
    emit draftChanged();
}

bool MonthDraftModel::typeFrom(int row, const std::vector<std::string> &prices)
{
    if (!m_draft.typeFrom(row, prices))
        return false;
    pricesChangedFrom(row);
    return true;
}

void MonthDraftModel::fillWith(const kestrova::Month &month)
{
    // Taken before the next line replaces the whole draft, and put back when the month brings no
    // submission time of its own.
    const std::string submission = m_draft.submission;
    m_draft = MonthDraft(month);
    if (m_draft.submission.empty())
        m_draft.submission = submission;
    pricesChangedFrom(0);
}

int MonthDraftModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : MonthDraft::PriceRows; }

int MonthDraftModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1; }

QVariant MonthDraftModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const std::string &problem = m_problems.prices.at(static_cast<std::size_t>(row));
    switch (role) {
    case Qt::DisplayRole: return fromUtf8(m_draft.price(row));
    case Qt::EditRole: return fromUtf8(m_draft.typed(row));
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::ForegroundRole:
        if (!m_draft.isTyped(row))
            return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::FontRole: {
        if (m_draft.isTyped(row))
            return {};
        QFont filled;
        filled.setItalic(true);
        return filled;
    }
    case Qt::BackgroundRole:
        if (!problem.empty())
            return QColor(ProblemBackground);
        return {};
    case Qt::ToolTipRole:
        if (!problem.empty())
            return QStringLiteral("应为") + fromUtf8(problem);
        // A row with no price above it to repeat is empty and gets no hint.
        if (!m_draft.isTyped(row) && !m_draft.price(row).empty())
            return QStringLiteral("与上一秒相同");
        return {};
    default: return {};
    }
}

bool MonthDraftModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const std::string typed = value.toString().toStdString();
    // Compares with the typed text, not the shown price, so entering the price a filled row
    // already shows still reaches the draft. Unchanged text counts as accepted but emits nothing.
    if (typed == m_draft.typed(index.row()))
        return true;
    m_draft.type(index.row(), typed);
    pricesChangedFrom(index.row());
    return true;
}

Qt::ItemFlags MonthDraftModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant MonthDraftModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return QStringLiteral("价格");
    return fromUtf8(kestrova::rowLabel(section));
}
