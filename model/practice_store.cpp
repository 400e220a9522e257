/*
 * Keeps the practice rounds in memory and brings the file into line with them. Commands take their
 * turn in m_queue: each changes m_rounds, then nextWrite() chooses between appending the newest
 * rounds and writing the whole file. m_known, m_appendable, m_unsaved and m_rewrite together say
 * how the file differs from memory, and they are updated only on the window's side, after the work
 * off the thread is done. A version written by someone else, met by a save or seen by the watch,
 * goes through settleOutside(), which adopts, merges or sets it aside before anything more is
 * saved.
 */
#include "model/practice_store.h"

#include "auction/practice_file.h"
#include "model/spreadsheet_files.h"
#include "model/text_encoding.h"

#include <QDir>

#include <utility>

namespace {

// Ten thousand rounds take about 1 MB.
constexpr std::size_t MaxPracticeFileBytes = std::size_t{64} * 1024 * 1024;
// Room for the rounds played while the merged record was made (see storedRecordOf).
constexpr std::size_t RoundsAhead = 1000;

} // namespace

PracticeStore::PracticeStore(const QString &filePath, KeptFile::WriteCheck mayWrite, QObject *parent)
    : QObject(parent), m_file(filePath, QStringLiteral("练习记录"), MaxPracticeFileBytes,
                              QStringLiteral("文件大于 64 MB，不是练习记录"), std::move(mayWrite)),
      m_watch(filePath, [this] { followOutsideChange(); })
{
    connect(&m_queue, &FileQueue::idleAgain, this, &PracticeStore::idleAgain);
    m_file.removeLeftoverSaves();
    Stored stored = readStored();
    switch (stored.kind) {
    case Stored::Kind::Rounds:
    case Stored::Kind::Missing: know(std::move(stored)); break;
    // Without know(), m_known stays empty and m_appendable false, so the first save takes the
    // whole-file way in nextWrite().
    case Stored::Kind::Unreadable:
        // Not a damaged file: it stays where it is.
        m_startupProblem = stored.problem + QStringLiteral("\n\n练习记录从空白开始；文件保持原样。");
        break;
    case Stored::Kind::Unusable:
        m_startupProblem = stored.problem + QStringLiteral("\n\n练习记录从空白开始；原来的文件保留为：\n%1")
                                                .arg(QDir::toNativeSeparators(m_file.keepAsideBeforeNextSave()));
        break;
    }
    m_watch.watchAgain();
}

PracticeStore::~PracticeStore()
{
    // The program is ending: what the last saves come to is told to nobody.
    blockSignals(true);
    // Done in the body, while the members still live: the waiting commands use m_file, m_rounds
    // and m_watch.
    m_queue.finishAll();
}

// Afterwards memory and file count as equal, with nothing pending. A caller with more rounds to
// save must add them and set m_unsaved after this call, as useMerged() does. m_cleared is left
// alone, so a clear can still be undone.
void PracticeStore::know(Stored stored)
{
    m_rounds = std::move(stored.rounds);
    m_known = stored.fingerprint;
    m_appendable = stored.appendable;
    m_unsaved = 0;
    m_rewrite = false;
}

Outcome PracticeStore::add(kestrova::PracticeRound round)
{
    // In the record at once: the commands before it may take a while.
    m_rounds.push_back(std::move(round));
    // The unsaved rounds are the last m_unsaved of m_rounds. This grows outside the queue, even
    // during a write or a merge, so those must note the size they started from.
    ++m_unsaved;
    emit roundsChanged();
    return changeAndSave([] {});
}

Outcome PracticeStore::clear()
{
    return changeAndSave([this] {
        // Replaces what an earlier clear took. The file still holds the rounds, and an append
        // cannot remove them, so the file is to be written whole.
        m_cleared = std::exchange(m_rounds, {});
        m_unsaved = 0;
        m_rewrite = true;
        emit roundsChanged();
    });
}

Outcome PracticeStore::undoClear()
{
    return changeAndSave([this] {
        // Putting the old rounds in front leaves the unsaved ones at the end, so m_unsaved stays
        // right. The file needs a whole write because an append cannot put rows at its start.
        // Emptying m_cleared keeps a second undo from bringing the same rounds in twice.
        m_rounds.insert(m_rounds.begin(), m_cleared.begin(), m_cleared.end());
        m_cleared.clear();
        m_rewrite = true;
        emit roundsChanged();
    });
}

// The change waits for its turn in the queue, so it never alters the rounds under a write or merge
// of an earlier command. The outcome is handed over before finished() lets the next command run.
Outcome PracticeStore::changeAndSave(std::function<void()> change)
{
    return m_queue.answer(
        [this, change = std::move(change)](const FileQueue::Answered &done, const FileQueue::Finished &finished) {
            change();
            saveSettled(m_queue, saving(), [this, done, finished](const Outcome &saved) {
                m_watch.watchAgain();
                done(saved);
                finished();
            });
        },
        [this](const Outcome &saved) {
            if (!saved.message.isEmpty())
                emit told(saved.message, saved.warning || !saved.done);
        });
}

SettledSave PracticeStore::saving()
{
    return {[this] { return nextWrite(); },
            [this](const SettledSave::Settled &settled) {
                // The file is read again off the thread, and its version is settled back here,
                // where the members may be changed.
                m_queue.offThread([this] { return readStored(); },
                                  [this, settled](Stored stored) {
                                      settleOutside(std::move(stored), settled, FileQueue::Waiting::Briefly);
                                  });
            }};
}

std::variant<Outcome, SettledSave::Attempt> PracticeStore::nextWrite()
{
    const kestrova::LastSeen lastSeen = seenAs(m_known);
    // Filled by the write off the thread and read by the second callback after it, so that the
    // write itself never touches m_known.
    const auto fingerprint = std::make_shared<QByteArray>();
    // An append needs a known file that takes rounds at its end and no change to the rows before
    // them; anything else is a whole write.
    if (!m_rewrite && m_appendable && !m_known.isEmpty()) {
        if (m_unsaved == 0)
            return Outcome::success();
        // Fixed now, as rounds may be added during the write. With 100 rounds and 2 unsaved, the
        // last two become lines; if one more is played meanwhile, m_unsaved is 3, and taking off 2
        // leaves that one for the next save.
        const std::size_t adding = m_unsaved;
        // The text is made here, not in the write: add() may grow m_rounds and move its contents
        // while the write runs.
        std::string lines;
        for (auto round = m_rounds.end() - static_cast<std::ptrdiff_t>(adding); round != m_rounds.end(); ++round)
            lines += kestrova::practiceFileLine(*round);
        return SettledSave::Attempt{[this, lines = std::move(lines), lastSeen, fingerprint]() -> KeptFile::Saved {
                                        KeptFile::Appended appended = m_file.append(lines, lastSeen);
                                        *fingerprint = appended.fingerprint;
                                        return appended;
                                    },
                                    [this, adding, fingerprint](const KeptFile::Saved &saved) {
                                        // After a failed write nothing is marked as saved, so the
                                        // same rounds go with the next save.
                                        if (!saved.done)
                                            return;
                                        m_known = *fingerprint;
                                        m_unsaved -= adding;
                                    }};
    }
    // The rounds played while it is written follow it.
    const std::size_t writing = m_rounds.size();
    auto bytes = std::make_shared<const std::string>(Utf8ByteOrderMark + kestrova::writePracticeFile(m_rounds));
    return SettledSave::Attempt{[this, bytes, lastSeen, fingerprint] {
                                    *fingerprint = fingerprintOf(*bytes);
                                    return m_file.save(*bytes, lastSeen);
                                },
                                [this, writing, fingerprint](const KeptFile::Saved &saved) {
                                    if (!saved.done)
                                        return;
                                    m_known = *fingerprint;
                                    m_appendable = true;
                                    m_rewrite = false;
                                    // Set, not subtracted, as the write held every round up to
                                    // `writing`: 100 written and 101 now leaves 1. Clears and
                                    // undos wait in the queue, so the record cannot have become
                                    // shorter meanwhile.
                                    m_unsaved = m_rounds.size() - writing;
                                }};
}

// Each path calls `settled` once, either before returning or later from an off-thread callback,
// and the command under way goes on from there. The outcome is a success even when there is
// trouble to tell, which goes in the message as a warning.
void PracticeStore::settleOutside(Stored stored, const SettledSave::Settled &settled, FileQueue::Waiting waiting)
{
    // Holds `settled` by reference, so it serves only within this call; the callbacks further down
    // copy `settled` instead.
    const auto said = [&](const QString &what) { settled(Outcome::success(what, !what.isEmpty())); };
    switch (stored.kind) {
    case Stored::Kind::Unreadable: said(stored.problem); return; // the save meets it too, and says so
    case Stored::Kind::Unusable:
        // The record stands; the file is kept for the user to mend when the record is next
        // saved, whole.
        m_known = stored.fingerprint;
        // Rounds must not be added to the end of a file that could not be understood, so the next
        // save is a whole one.
        m_appendable = false;
        said(stored.problem + QStringLiteral("\n\n练习记录保持程序中的样子；保存前，这个文件先另存为：\n%1")
                                  .arg(QDir::toNativeSeparators(m_file.keepAsideBeforeNextSave())));
        return;
    case Stored::Kind::Missing:
        // With no file known, the next save writes the whole record, even for a single new round.
        m_known.clear();
        m_appendable = false;
        // Unsaved changes mean the record is still wanted here, so it is written anew rather than
        // emptied along with the file.
        if (pending()) {
            m_rewrite = true;
            said(describeFileProblem(filePath(),
                                     QStringLiteral("在程序之外被移走或删除了；程序中的练习记录重新保存在这里。")));
            return;
        }
        if (m_rounds.empty()) {
            said({});
            return;
        }
        // Taken away as a clear would take it: the user may undo it.
        m_cleared.insert(m_cleared.end(), m_rounds.begin(), m_rounds.end());
        // They now stand behind what an earlier clear took, so one undo brings back both: 5
        // cleared before and 3 here make 8.
        m_rounds.clear();
        emit roundsChanged();
        said(describeFileProblem(filePath(), QStringLiteral("在程序之外被移走或删除了，练习记录现在是空的。"
                                                            "要找回这些练习记录，请用“撤销清空练习记录”。")));
        return;
    case Stored::Kind::Rounds: break;
    }
    if (m_rewrite) {
        // A clear or an undo not saved yet: the other version is kept beside, the record saved.
        m_queue.offThread(
            [this] { return m_file.moveAside(QStringLiteral("outside")); },
            [this, settled](const Outcome &aside) {
                // Once the other version is moved, no file is left at the path, and the members
                // say so. If the move failed they stay as they were, and only the problem is told.
                if (aside.done) {
                    m_known.clear();
                    m_appendable = false;
                }
                settled(Outcome::success(
                    aside.done ? describeFileProblem(filePath(), QStringLiteral("在程序之外被修改了。") +
                                                                     QStringLiteral("程序中的练习记录照常保存；") +
                                                                     aside.message)
                               : aside.message,
                    true));
            },
            waiting);
        return;
    }
    // A long record takes a while to merge: the rounds played meanwhile follow the merge.
    const std::size_t ours = m_rounds.size();
    std::vector<kestrova::PracticeRound> theirs = std::move(stored.rounds);
    // The merge works on a copy of the rounds, since add() may change m_rounds meanwhile. `stored`
    // has given up its rounds but still carries the fingerprint and whether the file can be
    // appended to; useMerged() fills the rounds in again.
    m_queue.offThread([theirs = std::move(theirs), mine = m_rounds] { return kestrova::mergedByRows(theirs, mine); },
                      [this, ours, settled, stored = std::move(stored)](kestrova::MergedRecord merged) mutable {
                          settled(useMerged(std::move(merged), ours, std::move(stored)));
                      },
                      waiting);
}

Outcome PracticeStore::useMerged(kestrova::MergedRecord merged, std::size_t ours, Stored stored)
{
    // The rounds beyond the first `ours` were not part of the merge. With 100 merged and 102 now,
    // the last 2 are kept here, put behind the merged rounds and counted as unsaved.
    std::vector<kestrova::PracticeRound> since(m_rounds.begin() + static_cast<std::ptrdiff_t>(ours), m_rounds.end());
    // The file's bytes changed but its rows did not, as when another program saved it again
    // unchanged; then there is nothing to tell or rewrite.
    const bool same = merged.onlyInTheirs == 0 && merged.onlyInOurs == 0;
    stored.rounds = std::move(merged.rounds);
    stored.rounds.reserve(stored.rounds.size() + since.size() + RoundsAhead);
    // Must come before the lines below, because it replaces m_rounds and resets m_unsaved and
    // m_rewrite.
    know(std::move(stored));
    m_rounds.insert(m_rounds.end(), since.begin(), since.end());
    m_unsaved = since.size();
    if (same)
        return Outcome::success();
    // What the file lacks of the record is put back by a whole write: the other version then
    // becomes the backup.
    m_rewrite = merged.onlyInOurs > 0;
    // If the file merely had more rounds, m_rewrite is false and the file already holds the whole
    // merge; only rounds played since remain to be appended.
    emit roundsChanged();
    QString what;
    if (merged.onlyInTheirs > 0)
        what = QStringLiteral("已载入文件中新的 %1 轮练习。").arg(merged.onlyInTheirs);
    if (merged.onlyInOurs > 0)
        what += QStringLiteral("程序中另有 %1 轮不在文件中，一并保存；文件原来的内容保留为 %2。")
                    .arg(merged.onlyInOurs)
                    .arg(QDir::toNativeSeparators(m_file.backupPath()));
    return Outcome::success(describeFileProblem(filePath(), QStringLiteral("在程序之外被修改了。") + what), true);
}

void PracticeStore::followOutsideChange()
{
    // Waiting its turn keeps this check from reading the file in the middle of one of the record's
    // own saves.
    m_queue.enqueue([this](const FileQueue::Finished &finished) {
        // Most changes seen are the record's own writes: only another version is read through.
        // Nobody waits for what comes of it: the window goes on at once.
        m_queue.offThread(
            [this, known = m_known]() -> std::optional<Stored> {
                const SpreadsheetText text = m_file.read();
                if (text.fingerprint == known)
                    return std::nullopt;
                return storedRecordOf(text, filePath());
            },
            [this, finished](std::optional<Stored> stored) {
                m_watch.watchAgain();
                // The file matches what was last read or written. Even so finished() has to be
                // called, as on every path here, to end the command.
                if (!stored) {
                    finished();
                    return;
                }
                // Worked out now, because `stored` is moved away in the next call.
                const bool warning = stored->kind == Stored::Kind::Unreadable || stored->kind == Stored::Kind::Unusable;
                settleOutside(
                    std::move(*stored),
                    [this, warning, finished](const Outcome &settled) {
                        const auto tell = [this, finished](const QString &said, bool warning) {
                            if (!said.isEmpty())
                                emit told(said, warning);
                            finished();
                        };
                        // Settling may have left something to write, such as rounds the file
                        // lacked. That save belongs to this same command, and its message is
                        // joined to the first so that the user is told once.
                        if (!pending()) {
                            tell(settled.message, warning);
                            return;
                        }
                        saveSettled(m_queue, saving(), [this, settled, warning, tell](const Outcome &saved) {
                            m_watch.watchAgain();
                            tell(joinedMessages(settled.message, saved.message),
                                 warning || !saved.done || saved.warning);
                        });
                    },
                    FileQueue::Waiting::Not);
            },
            FileQueue::Waiting::Not);
    });
}
