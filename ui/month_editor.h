#pragma once

#include "analysis/month_draft.h"

#include <QDialog>

#include <vector>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTableView;
class MonthDraftModel;

// "新建月份" / "编辑月份": one month's header, its submission time and its 41 prices. A
// price holds until it changes, so the user types only the seconds where it moved; Ctrl+V
// in the price column pastes a column or a whole month copied from a spreadsheet or from
// the grid. OK stays disabled until the month follows the file's rules; the first problem
// shows under the table. Cancel and Esc change nothing.
class MonthEditor : public QDialog {
    Q_OBJECT

public:
    // Edits `draft` (empty for a new month) among `others`, the months in use besides it.
    MonthEditor(const QString &title, const kestrova::MonthDraft &draft, std::vector<kestrova::Month> others,
                QWidget *parent);

    // The month as edited, its header normalised.
    kestrova::Month month() const;

private:
    void paste();
    void clearTypedPrices();
    void showProblems();

    MonthDraftModel *m_model;
    QLineEdit *m_header;
    QLineEdit *m_submission;
    QTableView *m_prices;
    QLabel *m_problem;
    QDialogButtonBox *m_buttons;
};
