#pragma once

#include <QTableView>

class RiseTableModel;

// The rise table's row labels and its three answer columns (75 %, 90 %, 全部), standing
// beside the amounts so that they never scroll out of sight, however many amounts there
// are. It shows the same model as `amounts`, shares its selection and its commands, and
// scrolls with it; the amounts table no longer shows what this one does.
class AnswersView : public QTableView {
    Q_OBJECT

public:
    AnswersView(QTableView *amounts, RiseTableModel *model, QWidget *parent = nullptr);

private:
    // Each view shows its own columns of the model's, as many amounts as it has now.
    void splitColumns();

    QTableView *m_amounts;
    RiseTableModel *m_model;
};
