/*
 * Saves a file whole while keeping what was there before. A load failure is noted through
 * keepAsideBeforeNextSave, which picks a name but moves nothing; the next save does the move, then
 * creates the folder and writes the new bytes. The chosen name is the state that links the two
 * calls.
 */
#include "ui/common/kept_file.h"

#include "storage/safe_files.h"
#include "ui/common/spreadsheet_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

QString fromUtf8(const std::string &text) { return QString::fromStdString(text); }

} // namespace

QString KeptFile::unusedNameBeside(const QString &kind) const
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = QStringLiteral("%1.%2-%3").arg(m_path, kind, stamp);
    QString name = base;
    // The first candidate has no number; if it is taken, "-2", "-3" and so on are tried.
    for (int n = 2; kestrova::pathExists(fileSystemPath(name)); ++n)
        name = QStringLiteral("%1-%2").arg(base).arg(n);
    return name;
}

QString KeptFile::keepAsideBeforeNextSave()
{
    // Repeated calls before a save give the same name, so a name already told to the user stays
    // valid.
    if (m_unloadableCopy.isEmpty())
        m_unloadableCopy = unusedNameBeside(QStringLiteral("damaged"));
    return m_unloadableCopy;
}

// A file that could not be loaded is first kept under its own name, so that the user can
// still mend it; then the new contents replace the file, its old contents kept as the backup.
KeptFile::Saved KeptFile::save(const std::string &bytes)
{
    QString kept;
    // Captures kept by reference, so a failure after the move still reports keptAside as true.
    const auto failed = [&kept](const QString &message) { return Saved{false, message, true, !kept.isEmpty()}; };
    if (!m_unloadableCopy.isEmpty() && kestrova::pathExists(fileSystemPath(m_path))) {
        // The name was chosen earlier and may have been taken since; the move would replace that
        // file.
        if (kestrova::pathExists(fileSystemPath(m_unloadableCopy)))
            m_unloadableCopy = unusedNameBeside(QStringLiteral("damaged"));
        const std::string problem = kestrova::moveReplacing(fileSystemPath(m_path), fileSystemPath(m_unloadableCopy));
        if (!problem.empty()) {
            // The name stays set here, so the next save tries the move again before writing.
            return failed(
                describeFileProblem(m_path, QStringLiteral("无法另存为 %1：%2")
                                                .arg(QDir::toNativeSeparators(m_unloadableCopy), fromUtf8(problem))));
        }
        kept = QStringLiteral("原来无法载入的%1文件已另存为：\n%2")
                   .arg(m_contents, QDir::toNativeSeparators(m_unloadableCopy));
    }
    // Cleared before the write: whatever a later save finds at the path is no longer the
    // unloadable file.
    m_unloadableCopy.clear();

    const QString folder = QFileInfo(m_path).path();
    if (!QDir().mkpath(folder))
        return failed(describeFileProblem(folder, QStringLiteral("无法创建文件夹")));
    const kestrova::SaveOutcome outcome =
        kestrova::replaceKeepingBackup(fileSystemPath(m_path), fileSystemPath(backupPath()), bytes);
    if (!outcome.saved) {
        const QString message =
            describeFileProblem(m_path, QStringLiteral("无法写入：%1").arg(fromUtf8(outcome.problem)));
        return failed(kept.isEmpty() ? message : message + QStringLiteral("\n\n") + kept);
    }
    QString message = kept;
    // Saved, yet with a problem: the backup could not be kept, so the result is a success with a
    // warning.
    if (!outcome.problem.empty()) {
        message +=
            (message.isEmpty() ? QString() : QStringLiteral("\n\n")) +
            describeFileProblem(
                backupPath(),
                QStringLiteral("%1已保存，但旧文件没能保留为备份：%2").arg(m_contents, fromUtf8(outcome.problem)));
    }
    return {true, message, !outcome.problem.empty(), !kept.isEmpty()};
}
