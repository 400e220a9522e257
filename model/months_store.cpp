/*
 * Holds the months in use and passes each later change through one queue. A command works out a
 * proposal, the file is written, and after that the history and m_table are updated and
 * monthsChanged is sent, so a failed save leaves all of them as they were. Before each save the
 * file is checked for changes by another program, and the user is asked when its months would be
 * lost. Changes noticed by the watch wait in the same queue and become steps of the history, which
 * makes them undoable.
 */
#include "model/months_store.h"

#include "model/months_history.h"
#include "model/spreadsheet_files.h"

#include <QDir>

#include <algorithm>

namespace {

// Compares in order, so the same months in another order count as different. The lists are held in
// locals so that begin and end belong to the same vector, and passing both ends makes lists of
// different length unequal.
bool sameUserMonths(const kestrova::MonthTable &one, const kestrova::MonthTable &other)
{
    const std::vector<kestrova::Month> mine = one.userMonths();
    const std::vector<kestrova::Month> theirs = other.userMonths();
    return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                      [](const kestrova::Month &a, const kestrova::Month &b) { return a.sameRecordAs(b); });
}

QString unusableOutsideText(const QString &problem, const QString &keptAs)
{
    return QStringLiteral("月份文件在程序之外被修改了，但无法载入，程序保留现有的月份。\n\n%1\n\n"
                          "下次保存月份前，它会先另存为：\n%2")
        .arg(problem, QDir::toNativeSeparators(keptAs));
}

// A step's name that says which month: 删除月份“3月”.
QString named(const char *what, const kestrova::Month &month)
{
    return QStringLiteral("%1“%2”").arg(QString::fromUtf8(what), QString::fromStdString(month.header));
}

// Where `month` is among `months`, by its record; the end when it is not there.
std::vector<kestrova::Month>::iterator find(std::vector<kestrova::Month> &months, const kestrova::Month &month)
{
    return std::find_if(months.begin(), months.end(),
                        [&](const kestrova::Month &candidate) { return candidate.sameRecordAs(month); });
}

} // namespace

MonthsStore::MonthsStore(const QString &filePath, Decisions decisions, KeptFile::WriteCheck mayWrite, QObject *parent)
    : QObject(parent), m_files(filePath, std::move(mayWrite)), m_decisions(std::move(decisions)),
      m_history(new MonthsHistory(this)), m_watch(m_files.filePath(), [this] { followOutsideChange(); })
{
    // Read directly and not through the queue, so the table is ready when the constructor returns.
    // Nobody can be connected to told() yet, so the message is kept for later.
    MonthsFile::Loaded loaded = m_files.load();
    m_startupProblem = loaded.message;
    m_table = std::move(loaded.table);
    m_watch.watchAgain();
}

MonthsStore::~MonthsStore()
{
    // The program is ending: what the last saves come to is told to nobody.
    blockSignals(true);
    // Queued work captures `this`, so it has to end while the members still exist.
    m_queue.finishAll();
}

Outcome MonthsStore::importFrom(const QString &path)
{
    // m_table is read when the command runs, not when it is queued, so changes queued earlier are
    // included.
    return step(QStringLiteral("导入月份"), [this, path] { return MonthsFile::importFrom(path, m_table); });
}

Outcome MonthsStore::paste(const QString &text)
{
    return step(QStringLiteral("粘贴月份"), [this, text] { return MonthsFile::paste(text, m_table); });
}

Outcome MonthsStore::removeAll()
{
    // An empty list passes checked() as the built-in months alone, and store() then moves the file
    // to the backup.
    return step(QStringLiteral("移除导入的月份"), [] { return MonthsFile::checked({}); });
}

Outcome MonthsStore::add(const kestrova::Month &month)
{
    return edit(named("新建月份", month), [month](std::vector<kestrova::Month> &months) {
        months.push_back(month);
        return true;
    });
}

Outcome MonthsStore::replace(const kestrova::Month &opened, const kestrova::Month &edited)
{
    if (edited.sameRecordAs(opened))
        return Outcome::nothingDone();
    return edit(named("编辑月份", edited), [opened, edited](std::vector<kestrova::Month> &months) {
        // The month may have gone while it was being edited, for instance through a change to the
        // file. The edited one is then added at the end, so the user's input is not lost.
        if (const auto at = find(months, opened); at != months.end())
            *at = edited;
        else
            months.push_back(edited);
        return true;
    });
}

Outcome MonthsStore::remove(const kestrova::Month &month)
{
    return edit(named("删除月份", month), [month](std::vector<kestrova::Month> &months) {
        const auto at = find(months, month);
        // Returning false ends the edit as nothing done: no save, no step and no message.
        if (at == months.end())
            return false;
        months.erase(at);
        return true;
    });
}

Outcome MonthsStore::move(const kestrova::Month &month, int by)
{
    return edit(named(by < 0 ? "上移月份" : "下移月份", month), [month, by](std::vector<kestrova::Month> &months) {
        const auto at = find(months, month);
        const auto from = at - months.begin();
        const auto to = from + by;
        // The end must be tested by itself: with three months and one not found, from is 3, and by
        // = -1 gives 2, which is within range. For a month at index 2, by = 1 gives 3 and is
        // refused.
        if (at == months.end() || to < 0 || to >= static_cast<std::ptrdiff_t>(months.size()))
            return false;
        // The two trade places and those between stay: a move by 2 does not shift the one in the
        // middle.
        std::swap(months[static_cast<std::size_t>(from)], months[static_cast<std::size_t>(to)]);
        return true;
    });
}

void MonthsStore::undo() { takeStep(Way::Back); }

void MonthsStore::redo() { takeStep(Way::On); }

// Uses run() and not step(), since an undo recorded as a new step would drop the steps to redo.
void MonthsStore::takeStep(Way way)
{
    const Outcome outcome = run(
        [this, way]() -> MonthsFile::Proposed {
            // Looked up when the command runs, so two quick undos take two different steps: the
            // first has moved the history on by then.
            const MonthsHistory::Months *months = way == Way::Back ? m_history->undoing() : m_history->redoing();
            return months ? MonthsFile::checked(*months) : Outcome::nothingDone();
        },
        [this, way](const MonthsHistory::Months &, const MonthsHistory::Months &) {
            // The history moves after the months are stored; a failed save leaves the step to be
            // tried again.
            if (way == Way::Back)
                m_history->undone();
            else
                m_history->redone();
        });
    // undo() and redo() return nothing, so the outcome run() hands back is passed on as a signal.
    if (!outcome.message.isEmpty())
        emit told(outcome.message, outcome.warning);
}

Outcome MonthsStore::edit(const QString &text, Edit change)
{
    return step(text, [this, change = std::move(change)]() -> MonthsFile::Proposed {
        // The change works on a copy, and checked() then tests the whole list, so a refused edit
        // leaves m_table untouched.
        std::vector<kestrova::Month> months = m_table.userMonths();
        if (!change(months))
            return Outcome::nothingDone();
        return MonthsFile::checked(months);
    });
}

Outcome MonthsStore::step(const QString &text, Command command)
{
    return run(std::move(command), [this, text](MonthsHistory::Months before, MonthsHistory::Months after) {
        m_history->record(text, std::move(before), std::move(after));
    });
}

// Queues a command and calls `stored` with the user's months before and after once they are on the
// disk. step() uses that to record, takeStep() to move within the history.
Outcome MonthsStore::run(Command command, Stored stored)
{
    const SettledSave save{
        [this, command = std::move(command),
         stored = std::move(stored)]() -> std::variant<Outcome, SettledSave::Attempt> {
            MonthsFile::Proposed proposed = command();
            if (auto *outcome = std::get_if<Outcome>(&proposed))
                return *outcome;
            // Shared because two closures need the same table: one writes it, the other puts it in
            // use afterwards.
            auto proposal =
                std::make_shared<const MonthsFile::Proposal>(std::get<MonthsFile::Proposal>(std::move(proposed)));
            return SettledSave::Attempt{[this, proposal] {
                                            KeptFile::Saved saved = m_files.store(proposal->table);
                                            if (!saved.done)
                                                saved.message = proposal->notSaved + saved.message;
                                            return saved;
                                        },
                                        [this, proposal, stored](const KeptFile::Saved &saved) {
                                            if (!saved.done)
                                                return;
                                            // Must come before m_table is replaced, as it takes
                                            // the months before the change from there.
                                            stored(m_table.userMonths(), proposal->table.userMonths());
                                            m_table = proposal->table;
                                            emit monthsChanged(m_table);
                                        }};
        },
        [this](const SettledSave::Settled &settled) { settleOutsideChange(settled); }};
    return m_queue.answer(
        [this, save](const FileQueue::Answered &done, const FileQueue::Finished &finished) {
            // finished() comes last, so the queue goes on after the watch is renewed and the
            // outcome delivered.
            const auto answer = [this, done, finished](const Outcome &outcome) {
                m_watch.watchAgain();
                done(outcome);
                finished();
            };
            // Settled before the command runs, because settling can replace m_table, and the
            // command must not be worked out from the old months. If it fails, the command is not
            // run at all.
            settleOutsideChange([this, save, answer](const Outcome &settled) {
                if (!settled.done) {
                    answer(settled);
                    return;
                }
                saveSettled(m_queue, save, [settled, answer](const Outcome &saved) {
                    // Both messages are joined, so the user still learns where the other program's
                    // file was moved when the save adds a message of its own.
                    answer({saved.done, joinedMessages(settled.message, saved.message), saved.warning});
                });
            });
        },
        [this](const Outcome &outcome) {
            if (!outcome.message.isEmpty())
                emit told(outcome.message, outcome.warning);
        });
}

// Looks at the file and reports success when the save may go on. lookOutside() has by then taken
// the file's present state as known, so the store that follows expects exactly that.
void MonthsStore::settleOutsideChange(const SettledSave::Settled &settled)
{
    m_queue.offThread(
        [this] { return m_files.lookOutside(); },
        [this, settled](MonthsFile::Outside outside) {
            using Kind = MonthsFile::Outside::Kind;
            // What is not a regular file, or cannot be read, is left alone; the save meets the
            // problem and says so.
            if (outside.kind == Kind::None || outside.kind == Kind::NotRegular || outside.kind == Kind::Unreadable) {
                settled(Outcome::success());
                return;
            }
            if (outside.kind == Kind::Unusable) {
                // Asking for the name also reserves it, so the save that follows moves the
                // unusable file there first.
                settled(Outcome::success(unusableOutsideText(outside.problem, m_files.keepAsideBeforeNextSave())));
                return;
            }
            // A file removed, or holding the months in use, has nothing of its own to lose.
            if (sameUserMonths(outside.table, m_table) || outside.table.userMonths().empty()) {
                settled(Outcome::success());
                return;
            }
            const QString question =
                describeFileProblem(filePath(), QStringLiteral("在程序之外被修改了，其中的月份与程序中的不同。")) +
                QStringLiteral("\n\n载入文件中的月份吗？\n\n是：载入文件中的月份，这次修改不保存。\n"
                               "否：保留程序中的月份并保存这次修改，文件先另存为 months.csv.outside-<时间>。");
            // Taking the outside months settles as a failure on purpose: that stops the pending
            // change, which was made against the months just replaced.
            if (m_decisions.loadOutsideMonths(question)) {
                useAsStep(QStringLiteral("载入外部修改的月份"), std::move(outside.table));
                settled(Outcome::failure(QStringLiteral("已载入文件中的月份，这次修改没有保存。")));
                return;
            }
            // The move must be done before the save goes on. If it fails, the save is given up,
            // since it would replace the months the user was just asked about.
            m_queue.offThread(
                [this] { return m_files.moveOutsideFileAside(); },
                [settled](const Outcome &aside) {
                    settled(aside.done ? aside : Outcome::failure(QStringLiteral("没有保存。\n\n") + aside.message));
                });
        });
}

// Also harmless after the program's own saves: the fingerprint then matches and the look comes to
// nothing. finished() follows followOutside(), so the next queued command sees the new table.
void MonthsStore::followOutsideChange()
{
    m_queue.enqueue([this](const FileQueue::Finished &finished) {
        m_queue.offThread([this] { return m_files.lookOutside(); },
                          [this, finished](MonthsFile::Outside outside) {
                              m_watch.watchAgain();
                              followOutside(std::move(outside));
                              finished();
                          },
                          FileQueue::Waiting::Not);
    });
}

// No change of the user's is pending here, so the file's months are taken without a question. A
// removed file is followed as well, unlike before a save, where the program's months are kept.
void MonthsStore::followOutside(MonthsFile::Outside outside)
{
    if (outside.kind == MonthsFile::Outside::Kind::None)
        return;
    if (outside.kind == MonthsFile::Outside::Kind::NotRegular ||
        outside.kind == MonthsFile::Outside::Kind::Unreadable) {
        emit told(outside.problem, true);
        return;
    }
    if (outside.kind == MonthsFile::Outside::Kind::Unusable) {
        emit told(unusableOutsideText(outside.problem, m_files.keepAsideBeforeNextSave()), true);
        return;
    }
    if (sameUserMonths(outside.table, m_table))
        return;
    // Worked out now because the table is moved from in the next statement, while the message
    // below still needs it.
    const bool removed = outside.table.userMonths().empty();
    useAsStep(removed ? QStringLiteral("移走月份文件") : QStringLiteral("载入外部修改的月份"),
              std::move(outside.table));
    emit told(describeFileProblem(filePath(), removed
                                                  ? QStringLiteral("在程序之外被移走或删除了，现在只显示内置的月份。"
                                                                   "要找回您的月份，请用“撤销”。")
                                                  : QStringLiteral("在程序之外被修改了，已载入文件中的月份。"
                                                                   "要回到之前的月份，请用“撤销”。")),
              false);
}

// Writes nothing, as the file already holds these months or is gone. The step is recorded while
// m_table still has the old months, which an undo would store again.
void MonthsStore::useAsStep(const QString &text, kestrova::MonthTable table)
{
    m_history->record(text, m_table.userMonths(), table.userMonths());
    m_table = std::move(table);
    emit monthsChanged(m_table);
}
