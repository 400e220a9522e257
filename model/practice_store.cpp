#include "model/practice_store.h"

#include "auction/practice_file.h"
#include "auction/practice_merge.h"
#include "model/off_thread.h"
#include "model/spreadsheet_files.h"
#include "model/text_encoding.h"

#include <QDir>

#include <utility>

namespace {

// Ten thousand rounds take about 1 MB.
constexpr std::size_t MaxPracticeFileBytes = std::size_t{64} * 1024 * 1024;
// Room for a good many rounds more than were read: adding one then never moves the whole
// record.
constexpr std::size_t RoundsAhead = 1000;

} // namespace

PracticeStore::PracticeStore(const QString &filePath, KeptFile::WriteCheck mayWrite, QObject *parent)
    : QObject(parent), m_file(filePath, QStringLiteral("练习记录"), MaxPracticeFileBytes,
                              QStringLiteral("文件大于 64 MB，不是练习记录"), std::move(mayWrite)),
      m_watch(filePath, [this] { followOutsideChange(); })
{
    m_file.removeLeftoverSaves();
    // A long record takes a while to read: the windows are drawn meanwhile.
    Stored stored = offTheWindowThread([this] { return readStored(); });
    switch (stored.kind) {
    case Stored::Kind::Rounds:
    case Stored::Kind::Missing: know(std::move(stored)); break;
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

PracticeStore::Stored PracticeStore::storedOf(const SpreadsheetText &text) const
{
    Stored stored;
    stored.fingerprint = text.fingerprint;
    stored.problem = text.problem;
    switch (text.state) {
    case SpreadsheetText::State::Missing: stored.kind = Stored::Kind::Missing; break;
    case SpreadsheetText::State::Unreadable: stored.kind = Stored::Kind::Unreadable; break;
    case SpreadsheetText::State::Refused: stored.kind = Stored::Kind::Unusable; break;
    case SpreadsheetText::State::Read: {
        kestrova::PracticeFileReading reading = kestrova::readPracticeFile(text.utf8);
        if (!reading.problem.empty()) {
            stored.kind = Stored::Kind::Unusable;
            stored.problem = describeFileProblem(filePath(), QString::fromStdString(reading.problem));
            break;
        }
        stored.kind = Stored::Kind::Rounds;
        stored.rounds = std::move(reading.rounds);
        stored.rounds.reserve(stored.rounds.size() + RoundsAhead);
        stored.appendable = text.asWritten && !text.utf8.empty() && text.utf8.back() == '\n';
        break;
    }
    }
    return stored;
}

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
    m_rounds.push_back(std::move(round));
    ++m_unsaved;
    emit roundsChanged();
    return save();
}

Outcome PracticeStore::clear()
{
    m_cleared = std::exchange(m_rounds, {});
    m_rewrite = true;
    emit roundsChanged();
    return save();
}

Outcome PracticeStore::undoClear()
{
    m_rounds.insert(m_rounds.begin(), m_cleared.begin(), m_cleared.end());
    m_cleared.clear();
    m_rewrite = true;
    emit roundsChanged();
    return save();
}

Outcome PracticeStore::save()
{
    // A round that ends while the record is being written (the session's timers run
    // meanwhile) is written by that save, once more when its first write is done; what
    // that comes to is said by the save under way.
    if (m_file.writing()) {
        m_saveAgain = true;
        return Outcome::success();
    }
    // Another program writing the file while it is being saved is settled as one that
    // wrote it before, and the record saved again; a few times at most.
    constexpr int MostAttempts = 3;
    QString said;
    Outcome saved;
    do {
        m_saveAgain = false;
        for (int attempt = 1;; ++attempt) {
            bool changedOutside = false;
            saved = writePending(changedOutside);
            if (!changedOutside || attempt == MostAttempts)
                break;
            said = joinedMessages(said, settleOutside(readStored()));
        }
    } while (m_saveAgain && saved.done);
    m_watch.watchAgain();
    return {saved.done, joinedMessages(said, saved.message), saved.warning || !said.isEmpty()};
}

Outcome PracticeStore::writePending(bool &changedOutside)
{
    const kestrova::LastSeen lastSeen = seenAs(m_known);
    if (!m_rewrite && m_appendable && !m_known.isEmpty()) {
        if (m_unsaved == 0)
            return Outcome::success();
        const std::size_t adding = m_unsaved;
        std::string lines;
        for (auto round = m_rounds.end() - static_cast<std::ptrdiff_t>(adding); round != m_rounds.end(); ++round)
            lines += kestrova::practiceFileLine(*round);
        KeptFile::Appended appended = m_file.append(lines, lastSeen);
        changedOutside = appended.changedOutside;
        if (appended.done) {
            m_known = appended.fingerprint;
            m_unsaved -= adding;
        }
        return appended;
    }
    const std::size_t writing = m_rounds.size();
    const std::string bytes = Utf8ByteOrderMark + kestrova::writePracticeFile(m_rounds);
    KeptFile::Saved saved = m_file.save(bytes, lastSeen);
    changedOutside = saved.changedOutside;
    if (saved.done) {
        m_known = fingerprintOf(bytes);
        m_appendable = true;
        m_rewrite = false;
        m_unsaved = m_rounds.size() - writing;
    }
    return saved;
}

QString PracticeStore::settleOutside(Stored stored)
{
    const auto changed = [this](const QString &what) {
        return describeFileProblem(filePath(), QStringLiteral("在程序之外被修改了。") + what);
    };
    switch (stored.kind) {
    case Stored::Kind::Unreadable: return stored.problem; // the save meets it too, and says so
    case Stored::Kind::Unusable:
        // The record stands; the file is kept for the user to mend when the record is next
        // saved, whole.
        m_known = stored.fingerprint;
        m_appendable = false;
        return stored.problem + QStringLiteral("\n\n练习记录保持程序中的样子；保存前，这个文件先另存为：\n%1")
                                    .arg(QDir::toNativeSeparators(m_file.keepAsideBeforeNextSave()));
    case Stored::Kind::Missing:
        m_known.clear();
        m_appendable = false;
        if (pending()) {
            m_rewrite = true;
            return describeFileProblem(filePath(),
                                       QStringLiteral("在程序之外被移走或删除了；程序中的练习记录重新保存在这里。"));
        }
        if (m_rounds.empty())
            return {};
        // Taken away as a clear would take it: the user may undo it.
        m_cleared.insert(m_cleared.end(), m_rounds.begin(), m_rounds.end());
        m_rounds.clear();
        emit roundsChanged();
        return describeFileProblem(filePath(), QStringLiteral("在程序之外被移走或删除了，练习记录现在是空的。"
                                                              "要找回这些练习记录，请用“撤销清空练习记录”。"));
    case Stored::Kind::Rounds: break;
    }
    if (m_rewrite) {
        // A clear or an undo not saved yet: the other version is kept beside, the record saved.
        const Outcome aside = m_file.moveAside(QStringLiteral("outside"));
        if (!aside.done)
            return aside.message;
        m_known.clear();
        m_appendable = false;
        return changed(QStringLiteral("程序中的练习记录照常保存；") + aside.message);
    }
    kestrova::MergedRecord merged = kestrova::mergedByRows(stored.rounds, m_rounds);
    know(std::move(stored));
    if (merged.onlyInTheirs == 0 && merged.onlyInOurs == 0)
        return {};
    m_rounds = std::move(merged.rounds);
    // What the file lacks of the record is put back by a whole write: the other version then
    // becomes the backup.
    m_rewrite = merged.onlyInOurs > 0;
    emit roundsChanged();
    QString what;
    if (merged.onlyInTheirs > 0)
        what = QStringLiteral("已载入文件中新的 %1 轮练习。").arg(merged.onlyInTheirs);
    if (merged.onlyInOurs > 0)
        what += QStringLiteral("程序中另有 %1 轮不在文件中，一并保存；文件原来的内容保留为 %2。")
                    .arg(merged.onlyInOurs)
                    .arg(QDir::toNativeSeparators(m_file.backupPath()));
    return changed(what);
}

void PracticeStore::followOutsideChange()
{
    if (m_file.writing()) {
        m_watch.lookLater();
        return;
    }
    // Most changes seen are the record's own writes: only another version is read through.
    const SpreadsheetText text = m_file.read();
    m_watch.watchAgain();
    if (text.fingerprint == m_known)
        return;
    Stored stored = storedOf(text);
    bool warning = stored.kind == Stored::Kind::Unreadable || stored.kind == Stored::Kind::Unusable;
    QString said = settleOutside(std::move(stored));
    if (pending()) {
        const Outcome saved = save();
        said = joinedMessages(said, saved.message);
        warning = warning || !saved.done || saved.warning;
    }
    if (!said.isEmpty())
        emit told(said, warning);
}
