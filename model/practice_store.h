#pragma once

#include "auction/practice_merge.h"
#include "auction/practice_record.h"
#include "model/file_queue.h"
#include "model/file_watch.h"
#include "model/kept_file.h"
#include "model/outcome.h"
#include "model/settled_save.h"
#include "model/stored_record.h"

#include <QByteArray>
#include <QObject>

#include <vector>

// The practice record: every round played to a plan, oldest first, kept in practice.csv in
// the data folder. A round is added to the end of the file, so that a long record costs a
// round no more than a short one; a clear, an undo or a merge writes the file whole, the
// safe way, with its backup. A file that cannot be read is told at the start, left as it
// is, and kept aside before the record next replaces it. Clearing the record can be undone
// while the program runs.
//
// Another program may write the file too (a second copy through a shared folder, a
// spreadsheet): the record remembers what it last read or wrote, watches the file and
// never writes over another's version in silence. Their rounds and the record's are merged
// by rows (each round once, in the order played), and a record whose clear or undo is not
// saved yet keeps the other's file aside; either way, what was done is told.
//
// The file is written, and another's version read and merged, off the window's thread, one
// command after another (see FileQueue): a round ended meanwhile is in the record at once
// and saved by the command that follows.
class PracticeStore : public QObject {
    Q_OBJECT

public:
    // The file is written only while `mayWrite` allows (see KeptFile::WriteCheck).
    explicit PracticeStore(const QString &filePath, KeptFile::WriteCheck mayWrite = {}, QObject *parent = nullptr);
    // Saves what is still to be saved, waiting on the disk as long as it takes.
    ~PracticeStore() override;

    const std::vector<kestrova::PracticeRound> &rounds() const { return m_rounds; }
    QString filePath() const { return m_file.path(); }
    // What was wrong with the stored record at the start, or empty.
    const QString &startupProblem() const { return m_startupProblem; }

    // Each says why the record could not be saved (the round or the change still stands in
    // the record shown, and goes with the next save), or what was kept aside or merged;
    // when the save is still under way as it returns, that is told once it is done. A clear
    // or its undo waits for the commands before it.
    Outcome add(kestrova::PracticeRound round);
    Outcome clear();
    // Brings back the rounds the last clear took, before those played since.
    Outcome undoClear();
    bool canUndoClear() const { return !m_cleared.empty(); }
    // Nothing is being saved or waits to be.
    bool settled() const { return m_queue.idle(); }

signals:
    void roundsChanged();
    // What the record did about a change another program made to the file, seen while
    // no command of the user's was saving; what a save still under way when its command
    // returned came to.
    void told(const QString &message, bool warning);
    // Every command asked is done.
    void idleAgain();

private:
    using Stored = StoredRecord;
    // Off the window's thread.
    Stored readStored() const { return storedRecordOf(m_file.read(), filePath()); }
    // The file as read is what the record holds from now on.
    void know(Stored stored);

    // Runs `change` in its turn, then saves what of the record the file lacks.
    Outcome changeAndSave(std::function<void()> change);
    // The save: what the file lacks of the record, appended or written whole.
    SettledSave saving();
    std::variant<Outcome, SettledSave::Attempt> nextWrite();
    // Settles another program's version of the file with the record; its pieces waited for
    // as `waiting` says.
    void settleOutside(Stored stored, const SettledSave::Settled &settled, FileQueue::Waiting waiting);
    // Puts what merging the file's rounds with the first `merged` of the record came to in
    // use; the rounds played since follow them.
    Outcome useMerged(kestrova::MergedRecord merged, std::size_t ours, Stored stored);
    // Follows a change seen in the file, in its turn.
    void followOutsideChange();
    bool pending() const { return m_rewrite || m_unsaved > 0; }

    KeptFile m_file;
    std::vector<kestrova::PracticeRound> m_rounds;
    std::vector<kestrova::PracticeRound> m_cleared; // what the last clear took, to undo it
    QByteArray m_known;                             // the file's fingerprint as last read or written; empty: no file
    bool m_appendable = false;                      // the file as known takes rounds at its end
    std::size_t m_unsaved = 0;                      // the newest rounds, not in the file yet
    bool m_rewrite = false;                         // the file is to be written whole
    QString m_startupProblem;
    FileWatch m_watch;
    FileQueue m_queue;
};
