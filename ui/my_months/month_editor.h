#pragma once

#include "formats/month_draft.h"
#include "model/outcome.h"

#include <QDialog>

#include <functional>
#include <vector>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTableView;
class MonthDraftModel;

// "新建月份" / "编辑月份": one month's header, its submission time and its 41 prices. A
// price holds until it changes, so the user types only the seconds where it moved, down
// the column with Enter as in a spreadsheet; Ctrl+V in the price column pastes a column or
// a whole month copied from a spreadsheet or from the grid, Ctrl+C copies the month. OK
// (its button, Alt+O or Ctrl+Enter) stays disabled until the month follows the file's
// rules; the first problem shows under the table. The month is saved before the editor
// closes: one that cannot be saved stays, with the reason. Cancel and Esc change nothing,
// after asking when something was typed.
class MonthEditor : public QDialog {
    Q_OBJECT

public:
    // Keeps the month; what came of it.
    using Save = std::function<Outcome(const kestrova::Month &)>;

    // Edits `draft` (empty for a new month) among `others`, the months in use besides it;
    // OK hands the month to `save`.
    MonthEditor(const QString &title, const kestrova::MonthDraft &draft, std::vector<kestrova::Month> others, Save save,
                QWidget *parent);
    ~MonthEditor() override;

    // The month as edited, its header normalised.
    kestrova::Month month() const;

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void saveAndClose();
    void paste();
    void pasteColumn(const QString &text);
    void pasteMonth(const QString &text);
    void copyMonth();
    void clearTypedPrices();
    void showProblems();
    void moveDown();
    void refusePaste(const QString &why);

    const kestrova::MonthDraft m_opened; // the draft as the editor opened on it
    Save m_save;
    MonthDraftModel *m_model;
    QLineEdit *m_header;
    QLineEdit *m_submission;
    QTableView *m_prices;
    QLabel *m_problem;
    QDialogButtonBox *m_buttons;
};
