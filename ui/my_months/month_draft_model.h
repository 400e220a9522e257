#pragma once

#include "formats/month_draft.h"

#include <QAbstractTableModel>
#include <QColor>

#include <vector>

// The background of a cell or box whose text breaks the rules.
inline constexpr QRgb ProblemBackground = 0xffffd6d6;

// The month editor's price column over a draft: one row a second from 11:29:20 to the
// close. A typed price shows as typed; a filled one, repeating the price above it, shows in
// grey. Every change checks the draft again; a price that breaks the rules shows on its
// cell (colour and tooltip).
class MonthDraftModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // `others` are the months in use besides the one edited, whose headers it must not take.
    MonthDraftModel(kestrova::MonthDraft draft, std::vector<kestrova::Month> others, QObject *parent = nullptr);

    const kestrova::MonthDraft &draft() const { return m_draft; }
    const kestrova::DraftProblems &problems() const { return m_problems; }

    void setHeader(const QString &header);
    void setSubmission(const QString &submission);
    // Types `prices` from `row` on; false, typing nothing, when they do not fit.
    bool typeFrom(int row, const std::vector<std::string> &prices);
    // Puts a whole month in the draft: its header, prices and submission time (when it has one).
    void fillWith(const kestrova::Month &month);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The draft changed: its problems may have.
    void draftChanged();

private:
    // The prices from `row` on may show differently; the draft is checked again.
    void pricesChangedFrom(int row);
    // Finds the draft's problems again.
    void check();

    kestrova::MonthDraft m_draft;
    std::vector<kestrova::Month> m_others;
    kestrova::DraftProblems m_problems;
};
