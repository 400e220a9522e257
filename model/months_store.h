#pragma once

#include "data/month_table.h"
#include "model/file_queue.h"
#include "model/file_watch.h"
#include "model/months_file.h"
#include "model/months_history.h"
#include "model/outcome.h"
#include "model/settled_save.h"

#include <QObject>

#include <functional>
#include <vector>

// The one owner of the months in use: it reads and writes the user's months file (the
// safe write, with its backup), keeps the undo history of every change, and watches the
// file for other programs that write it. Every change, whoever made it, is announced by
// monthsChanged(). Nothing else reads or writes the file. It asks nobody anything itself:
// what to do when the file changed under a change of the user's is its owner's decision.
//
// The file is read and written off the window's thread, one command after another (see
// FileQueue): a command that comes while another is saved waits its turn. Each command
// answers with what it came to once it is done; when its save is still under way as it
// returns, it answers success and tells by told() what there is to tell once it is done.
class MonthsStore : public QObject {
    Q_OBJECT

public:
    // What the store leaves to its owner: the program asks the user, a test answers.
    struct Decisions {
        // Another program changed the file while a change of the user's waits to be saved;
        // `question` says so. True loads the file's months (the change is not saved); false
        // keeps the user's months and saves the change, the file set aside first.
        std::function<bool(const QString &question)> loadOutsideMonths;
    };

    // The file is written only while `mayWrite` allows (see KeptFile::WriteCheck).
    MonthsStore(const QString &filePath, Decisions decisions, KeptFile::WriteCheck mayWrite = {},
                QObject *parent = nullptr);
    // Saves what is still to be saved, waiting on the disk as long as it takes.
    ~MonthsStore() override;

    const kestrova::MonthTable &table() const { return m_table; }
    // What was wrong with the stored months at the start, or empty.
    const QString &startupProblem() const { return m_startupProblem; }
    QString filePath() const { return m_files.filePath(); }
    const MonthsHistory &history() const { return *m_history; }
    // Nothing is being saved or waits to be.
    bool settled() const { return m_queue.idle(); }

    // The commands, each an undoable step named as it is in the menus and windows.
    Outcome importFrom(const QString &path);
    Outcome paste(const QString &text);
    Outcome removeAll();
    // The user's own months, one at a time, found by their record: a month the file's
    // other writer moved is still the one meant. An edited month no longer there is added.
    Outcome add(const kestrova::Month &month);
    Outcome replace(const kestrova::Month &opened, const kestrova::Month &edited);
    Outcome remove(const kestrova::Month &month);
    // Moves a month `by` places among the user's months.
    Outcome move(const kestrova::Month &month, int by);
    // Stores the months before the last step taken, or after the last undone; what went
    // wrong is told.
    void undo();
    void redo();

signals:
    void monthsChanged(const kestrova::MonthTable &table);
    // Something the user did not ask for by a command of theirs: an undo that failed, the
    // file changed by another program; and what a command still saving as it returned came to.
    void told(const QString &message, bool warning);

private:
    // What a command proposes, made afresh at each try.
    using Command = std::function<MonthsFile::Proposed()>;
    // What the history does once a command's months are stored, given those before and after.
    using Stored = std::function<void(MonthsHistory::Months before, MonthsHistory::Months after)>;
    // Runs a command in its turn: any change another program made to the file is settled,
    // then the months it proposes saved (see SettledSave) and put in use.
    Outcome run(Command command, Stored stored);
    // A command recorded as a step named `text`.
    Outcome step(const QString &text, Command command);
    // Runs a change to the user's months as they are once the file is settled; the change
    // says whether it changed anything.
    using Edit = std::function<bool(std::vector<kestrova::Month> &)>;
    Outcome edit(const QString &text, Edit change);
    // Undo or redo: stores the months of the step, if there is one then.
    enum class Way { Back, On };
    void takeStep(Way way);
    // A file another program changed since it was last read or written is never overwritten
    // in silence: `settled` with whether the command goes on and what to tell.
    void settleOutsideChange(const SettledSave::Settled &settled);
    // Follows a change another program made to the file, in its turn.
    void followOutsideChange();
    void followOutside(MonthsFile::Outside outside);
    // Puts `table` in use as a step named `text`.
    void useAsStep(const QString &text, kestrova::MonthTable table);

    MonthsFile m_files;
    Decisions m_decisions;
    kestrova::MonthTable m_table;
    QString m_startupProblem;
    MonthsHistory *m_history;
    FileWatch m_watch;
    FileQueue m_queue;
};
