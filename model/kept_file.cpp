/*
 * Wraps the storage functions for one user file: it reads, saves, appends to and moves the file,
 * and turns what the storage reports into messages for the user. Operations that change the disk
 * first ask the write check and stop when it returns a text. The state carried between calls is
 * m_unloadable: keepAsideBeforeNextSave() sets it after a failed load, and the next save moves the
 * damaged file to that name before writing. A save that gets past that step clears it, as
 * forgetKeepingAside() does.
 */
#include "model/kept_file.h"

#include "model/text_encoding.h"
#include "storage/safe_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString fromUtf8(const std::string &text) { return QString::fromStdString(text); }

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// Moves a file in one step, the folder then synced.
std::string moveReplacing(const QString &from, const QString &to)
{
    return kestrova::moveReplacing(fileSystemPath(from), fileSystemPath(to));
}

// When a copy was set aside, in its name: "20261217-104205".
QString timeStamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

} // namespace

KeptFile::KeptFile(QString path, QString contents, std::size_t maxBytes, QString tooLarge, WriteCheck mayWrite)
    : m_path(std::move(path)), m_contents(std::move(contents)), m_maxBytes(maxBytes), m_tooLarge(std::move(tooLarge)),
      m_writeCheck(std::move(mayWrite))
{
}

bool KeptFile::exists() const { return kestrova::pathExists(fileSystemPath(m_path)); }

void KeptFile::removeLeftoverSaves() const
{
    // When writing is forbidden, the folder may belong to another copy whose saves are under way,
    // so the leftovers are not touched.
    if (!writeForbidden().isEmpty())
        return;
    const QFileInfo file(m_path);
    QDir folder = file.dir();
    // For "months.csv", "months.csv.bak.saving-12" matches with ".bak" captured, and
    // "months.csv.saving-12" matches with nothing captured. The name is escaped so that its dot
    // stands for a dot alone.
    const QRegularExpression leftover(
        QStringLiteral("^%1(\\.bak)?\\.saving-\\d+$").arg(QRegularExpression::escape(file.fileName())));
    // The wildcard is a rough filter: it would also let through "months.csv.old.saving-1", which
    // the expression then rejects. Sorting by time matters to the loop, which takes the first
    // usable old contents as the backup.
    const QFileInfoList candidates = folder.entryInfoList({file.fileName() + QStringLiteral("*.saving-*")},
                                                          QDir::Files | QDir::Hidden | QDir::System, QDir::Time);
    // The old contents on their way to the backup (the newest first) are the backup.
    bool backedUp = false;
    for (const QFileInfo &candidate : candidates) {
        const QRegularExpressionMatch match = leftover.match(candidate.fileName());
        if (!match.hasMatch())
            continue;
        // If the move fails, backedUp stays false, the candidate stays on the disk and the next
        // older one is tried. After a move that worked, the remaining ones are removed.
        if (!match.captured(1).isEmpty() && !backedUp)
            backedUp = moveReplacing(candidate.filePath(), backupPath()).empty();
        else
            folder.remove(candidate.fileName());
    }
}

SpreadsheetText KeptFile::read() const
{
    return readSpreadsheetText(m_path, m_maxBytes, kestrova::Links::Refuse, m_tooLarge);
}

QString KeptFile::notRegular() const { return fromUtf8(kestrova::notRegularFile(fileSystemPath(m_path))); }

QString KeptFile::unusedNameBeside(const QString &kind, QString &problem) const
{
    // The three-argument arg() fills all places in one pass, so a "%2" inside the path itself is
    // not taken for a place. Kind "outside" gives "months.csv.outside-20261217-104205".
    const kestrova::UnusedPath unused =
        kestrova::unusedPath(fileSystemPath(QStringLiteral("%1.%2-%3").arg(m_path, kind, timeStamp())));
    if (unused.path.empty()) {
        problem = describeFileProblem(QFileInfo(m_path).path(),
                                      QStringLiteral("无法查看文件夹：%1").arg(fromUtf8(unused.problem)));
        return {};
    }
    return fromFileSystemPath(unused.path);
}

QString KeptFile::keepAsideBeforeNextSave()
{
    // m_unloadable has three states: no value (nothing to set aside), an empty string (to be set
    // aside, name still open) and a name. A name already chosen is kept, so repeated calls show
    // the user the same one.
    if (!m_unloadable || m_unloadable->isEmpty()) {
        QString problem;
        m_unloadable = unusedNameBeside(QStringLiteral("damaged"), problem);
    }
    // When the folder cannot be looked into now, the save picks the name.
    return m_unloadable->isEmpty() ? m_path + QStringLiteral(".damaged-<时间>") : *m_unloadable;
}

// A file that could not be loaded is first kept under its own name, so that the user can
// still mend it; then the new contents replace the file, its old contents kept as the backup.
KeptFile::Saved KeptFile::save(const std::string &bytes, const LastSeen &lastSeen)
{
    const auto failed = [](const QString &message) { return Saved{Outcome::failure(message)}; };
    if (const QString forbidden = writeForbidden(); !forbidden.isEmpty())
        return failed(forbidden);
    // Joined to every later message, failures included: once the damaged file has been moved, the
    // user must learn where it is even if the write then fails.
    QString kept;
    LastSeen expected = lastSeen;
    // If the damaged file has gone in the meantime, there is nothing to move and the caller's
    // lastSeen stays in force.
    if (m_unloadable && exists()) {
        QString unusable;
        // The name was chosen when the load failed and may have been taken since. Moving onto it
        // would replace what is there, so a new one is picked.
        if (m_unloadable->isEmpty() || kestrova::pathExists(fileSystemPath(*m_unloadable)))
            m_unloadable = unusedNameBeside(QStringLiteral("damaged"), unusable);
        if (m_unloadable->isEmpty())
            return failed(unusable);
        const std::string problem = moveReplacing(m_path, *m_unloadable);
        if (!problem.empty()) {
            return failed(describeFileProblem(
                m_path, QStringLiteral("无法另存为 %1：%2").arg(native(*m_unloadable), fromUtf8(problem))));
        }
        kept = QStringLiteral("原来无法载入的%1文件已另存为：\n%2").arg(m_contents, native(*m_unloadable));
        // The caller's check speaks of the file just moved away. From here the place must be
        // empty, so a file another program puts there meanwhile counts as a change.
        expected = [](const std::optional<std::string> &stored) { return !stored; }; // there is none now
    }
    // Cleared before the write is tried: if the write fails, a second save must not set aside
    // whatever file is at the path by then.
    m_unloadable.reset();

    const QString folder = QFileInfo(m_path).path();
    if (!QDir().mkpath(folder))
        return failed(joinedMessages(describeFileProblem(folder, QStringLiteral("无法创建文件夹")), kept));
    // The last path is where contents go that another program writes during the save itself;
    // outsideKept reports it below.
    const kestrova::SaveOutcome outcome =
        kestrova::replaceKeepingBackup(fileSystemPath(m_path), fileSystemPath(backupPath()), bytes, expected,
                                       fileSystemPath(QStringLiteral("%1.outside-%2").arg(m_path, timeStamp())));
    if (outcome.changedOutside) {
        Saved changed{failed(joinedMessages(
            describeFileProblem(m_path, QStringLiteral("在保存之前被另一个程序修改了，没有保存。")), kept))};
        changed.changedOutside = true;
        return changed;
    }
    if (!outcome.saved) {
        return failed(joinedMessages(
            describeFileProblem(m_path, QStringLiteral("无法写入：%1").arg(fromUtf8(outcome.problem))), kept));
    }
    QString message = kept;
    if (!outcome.outsideKept.empty()) {
        message =
            joinedMessages(message, QStringLiteral("保存的同时，另一个程序也写入了%1文件；它写入的内容已另存为：\n%2")
                                        .arg(m_contents, native(fromFileSystemPath(outcome.outsideKept))));
    }
    // The meaning of `problem` depends on `saved`: above it was why the write failed, here the new
    // contents are in place and it is why the old ones did not become the backup.
    if (!outcome.problem.empty()) {
        message = joinedMessages(
            message, describeFileProblem(backupPath(), QStringLiteral("%1已保存，但旧文件没能保留为备份：%2")
                                                           .arg(m_contents, fromUtf8(outcome.problem))));
    }
    // A damaged file set aside is mentioned without a warning; contents kept from another program
    // or a missing backup make it one.
    return {Outcome::success(message, !outcome.outsideKept.empty() || !outcome.problem.empty())};
}

// Passing no lastSeen accepts any file at the path, and returning an Outcome drops the
// changedOutside flag.
Outcome KeptFile::saveText(const std::string &utf8) { return save(Utf8ByteOrderMark + utf8); }

KeptFile::Appended KeptFile::append(const std::string &utf8, const LastSeen &lastSeen)
{
    Appended appended;
    // Replaces the Outcome part alone, so a flag or fingerprint set earlier survives. It returns a
    // copy, which is why changedOutside has to be set before it is called.
    const auto failed = [&](const QString &message) {
        static_cast<Outcome &>(appended) = Outcome::failure(message);
        return appended;
    };
    if (const QString forbidden = writeForbidden(); !forbidden.isEmpty())
        return failed(forbidden);
    const kestrova::AppendOutcome outcome = kestrova::appendToFile(fileSystemPath(m_path), utf8, m_maxBytes, lastSeen);
    // Taken from the contents the append reports, so the caller can recognise the file next time
    // without reading it again.
    if (outcome.appended)
        appended.fingerprint = fingerprintOf(outcome.contents);
    if (outcome.changedOutside) {
        appended.changedOutside = true;
        return failed(describeFileProblem(m_path, QStringLiteral("在保存之前被另一个程序修改了，没有保存。")));
    }
    if (!outcome.appended)
        return failed(describeFileProblem(m_path, QStringLiteral("无法写入：%1").arg(fromUtf8(outcome.problem))));
    static_cast<Outcome &>(appended) = Outcome::success();
    return appended;
}

Outcome KeptFile::moveAside(const QString &kind)
{
    if (const QString forbidden = writeForbidden(); !forbidden.isEmpty())
        return Outcome::failure(forbidden);
    QString unusable;
    const QString aside = unusedNameBeside(kind, unusable);
    if (aside.isEmpty())
        return Outcome::failure(unusable);
    if (const std::string problem = moveReplacing(m_path, aside); !problem.empty()) {
        return Outcome::failure(
            describeFileProblem(m_path, QStringLiteral("无法另存为 %1：%2").arg(native(aside), fromUtf8(problem))));
    }
    return Outcome::success(QStringLiteral("文件中的%1已另存为：\n%2").arg(m_contents, native(aside)));
}

// A missing file counts as done, so repeating the call does no harm and leaves the existing backup
// alone. Otherwise the move replaces the earlier backup.
Outcome KeptFile::moveToBackup()
{
    if (const QString forbidden = writeForbidden(); !forbidden.isEmpty())
        return Outcome::failure(forbidden);
    if (!exists())
        return Outcome::success();
    if (const std::string problem = moveReplacing(m_path, backupPath()); !problem.empty()) {
        return Outcome::failure(describeFileProblem(
            m_path, QStringLiteral("无法移为 %1：%2").arg(native(backupPath()), fromUtf8(problem))));
    }
    return Outcome::success();
}
