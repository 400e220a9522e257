#pragma once

#include "model/months_store.h"

#include <QObject>

class QTableView;

// The main window's commands on the user's months: importing a file (from the grid's menu
// or dropped on the window), pasting months, removing the imported ones. What a command
// came to is told over the main window; what the months' owner tells unasked, over
// whichever of the program's windows is in front.
class MonthsCommands : public QObject {
    Q_OBJECT

public:
    MonthsCommands(MonthsStore &store, QWidget *mainWindow);

    void importMonths();
    void pasteMonths();
    void removeImportedMonths();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void importMonthsFrom(const QString &path);
    void tell(const Outcome &outcome);
    void tellInFront(const QString &message, bool warning);

    MonthsStore &m_store;
    QWidget *m_mainWindow;
};
