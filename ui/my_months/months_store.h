#pragma once

#include "data/month_table.h"
#include "ui/my_months/user_months.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class QAction;
class QWidget;
class MonthsHistory;

// The one owner of the months in use: it reads and writes the user's months file (the
// safe write, with its backup), keeps the undo history of every change, and watches the
// file for other programs that write it. Every change, whoever made it, is announced by
// monthsChanged(); the windows read table() then. Nothing else reads or writes the file.
class MonthsStore : public QObject {
    Q_OBJECT

public:
    // What a command came to and what to tell the user about it, if anything.
    struct Outcome {
        bool changed = false;
        QString message;
        bool warning = false; // the message says why something was refused or failed
    };

    explicit MonthsStore(const QString &folder, QObject *parent = nullptr);
    ~MonthsStore() override;

    const kestrova::MonthTable &table() const { return m_table; }
    // What was wrong with the stored months at the start, or empty.
    const QString &startupProblem() const { return m_startupProblem; }
    QString filePath() const { return m_files.filePath(); }

    // The commands, each an undoable step named as it is in the menus.
    Outcome importFrom(const QString &path);
    Outcome paste(const QString &text);
    // Keeps `userMonths` as the user's months, the step named `text`.
    Outcome store(const QString &text, const std::vector<kestrova::Month> &userMonths);
    Outcome removeAll();

    QAction *undoAction() const;
    QAction *redoAction() const;

signals:
    void monthsChanged();
    // Something the user did not ask for by a command of theirs: an undo that failed, the
    // file changed by another program.
    void told(const QString &message, bool warning);

private:
    using Command = std::function<UserMonths::Change()>;
    // Runs a command that saves, once any change made to the file from outside is settled;
    // a step named `text` when it is not empty.
    Outcome run(const QString &text, const Command &command);
    // Before a save: a file another program changed since it was last read or written is
    // never overwritten in silence. False when the command must not go on.
    bool settleOutsideChange(QString &said);
    // Follows a change another program made to the file while nothing was pending here.
    void followOutsideChange();
    // Puts `table` in use as a step named `text`.
    void useAsStep(const QString &text, kestrova::MonthTable table);
    void watchFile();

    UserMonths m_files;
    kestrova::MonthTable m_table;
    QString m_startupProblem;
    MonthsHistory *m_history;
    QFileSystemWatcher m_watcher;
    QTimer m_settle; // a writer may take several steps: look once they are done
};

// Shows what a command on the months said, if anything, over `parent`.
void tellOutcome(QWidget *parent, const MonthsStore::Outcome &outcome);

// `window` shows the months in use (its setMonths takes them all, built-in ones first) from
// now on, whoever changes them.
template <typename Window>
void followMonths(Window *window, const MonthsStore *store)
{
    window->setMonths(store->table().months());
    QObject::connect(store, &MonthsStore::monthsChanged, window,
                     [window, store] { window->setMonths(store->table().months()); });
}
