#pragma once

#include "data/month_table.h"
#include "model/file_watch.h"
#include "model/outcome.h"
#include "model/user_months.h"

#include <QObject>

#include <functional>
#include <vector>

class MonthsHistory;

// The one owner of the months in use: it reads and writes the user's months file (the
// safe write, with its backup), keeps the undo history of every change, and watches the
// file for other programs that write it. Every change, whoever made it, is announced by
// monthsChanged(). Nothing else reads or writes the file. It asks nobody anything itself:
// what to do when the file changed under a change of the user's is its owner's decision.
class MonthsStore : public QObject {
    Q_OBJECT

public:
    // What the store leaves to its owner: the program asks the user, a test answers.
    struct Decisions {
        // Another program changed the file while a change of the user's waits to be saved;
        // `question` says so. True loads the file's months (the change is not saved); false
        // keeps the user's months and saves the change, the file set aside first.
        std::function<bool(const QString &question)> loadOutsideMonths;
        // A change of the months is under way (an editor open over them): a change made
        // outside is looked at once it is done, by the save that ends it.
        std::function<bool()> changeUnderWay;
    };

    // The file is written only while `mayWrite` allows (see KeptFile::WriteCheck).
    MonthsStore(const QString &filePath, Decisions decisions, KeptFile::WriteCheck mayWrite = {},
                QObject *parent = nullptr);
    ~MonthsStore() override;

    const kestrova::MonthTable &table() const { return m_table; }
    // What was wrong with the stored months at the start, or empty.
    const QString &startupProblem() const { return m_startupProblem; }
    QString filePath() const { return m_files.filePath(); }
    MonthsHistory &history() const { return *m_history; }

    // The commands, each an undoable step named as it is in the menus and windows.
    Outcome importFrom(const QString &path);
    Outcome paste(const QString &text);
    Outcome removeAll();
    // The user's own months, one at a time, found by their record: a month the file's
    // other writer moved is still the one meant. An edited month no longer there is added.
    Outcome add(kestrova::Month month);
    Outcome replace(const kestrova::Month &opened, kestrova::Month edited);
    Outcome remove(const kestrova::Month &month);
    // Moves a month `by` places among the user's months.
    Outcome move(const kestrova::Month &month, int by);

signals:
    void monthsChanged(const kestrova::MonthTable &table);
    // Something the user did not ask for by a command of theirs: an undo that failed, the
    // file changed by another program.
    void told(const QString &message, bool warning);

private:
    using Command = std::function<UserMonths::Change()>;
    // Runs a command that saves, once any change made to the file from outside is settled;
    // a step named `text` when it is not empty.
    Outcome run(const QString &text, const Command &command);
    // Runs a change to the user's months as they are once the file is settled; the change
    // says whether it changed anything.
    using Edit = std::function<bool(std::vector<kestrova::Month> &)>;
    Outcome edit(const QString &text, const Edit &change);
    // Before a save: a file another program changed since it was last read or written is
    // never overwritten in silence. False when the command must not go on.
    bool settleOutsideChange(QString &said);
    // Follows a change another program made to the file while nothing was pending here;
    // while a change is under way or being saved, once it is done.
    void followOutsideChange();
    // Puts `table` in use as a step named `text`.
    void useAsStep(const QString &text, kestrova::MonthTable table);

    UserMonths m_files;
    Decisions m_decisions;
    kestrova::MonthTable m_table;
    QString m_startupProblem;
    MonthsHistory *m_history;
    FileWatch m_watch;
};
