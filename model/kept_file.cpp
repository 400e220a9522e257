#include "model/kept_file.h"

#include "model/text_encoding.h"
#include "storage/safe_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

QString fromUtf8(const std::string &text) { return QString::fromStdString(text); }

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

} // namespace

KeptFile::KeptFile(QString path, QString contents, std::size_t maxBytes, QString tooLarge)
    : m_path(std::move(path)), m_contents(std::move(contents)), m_maxBytes(maxBytes), m_tooLarge(std::move(tooLarge))
{
}

bool KeptFile::exists() const { return kestrova::pathExists(fileSystemPath(m_path)); }

SpreadsheetText KeptFile::read() const
{
    return readSpreadsheetText(m_path, m_maxBytes, kestrova::Links::Refuse, m_tooLarge);
}

QString KeptFile::notRegular() const { return fromUtf8(kestrova::notRegularFile(fileSystemPath(m_path))); }

QString KeptFile::unusedNameBeside(const QString &kind) const
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = QStringLiteral("%1.%2-%3").arg(m_path, kind, stamp);
    QString name = base;
    for (int n = 2; kestrova::pathExists(fileSystemPath(name)); ++n)
        name = QStringLiteral("%1-%2").arg(base).arg(n);
    return name;
}

QString KeptFile::keepAsideBeforeNextSave()
{
    if (m_unloadableCopy.isEmpty())
        m_unloadableCopy = unusedNameBeside(QStringLiteral("damaged"));
    return m_unloadableCopy;
}

// A file that could not be loaded is first kept under its own name, so that the user can
// still mend it; then the new contents replace the file, its old contents kept as the backup.
Outcome KeptFile::save(const std::string &bytes)
{
    QString kept;
    if (!m_unloadableCopy.isEmpty() && exists()) {
        if (kestrova::pathExists(fileSystemPath(m_unloadableCopy)))
            m_unloadableCopy = unusedNameBeside(QStringLiteral("damaged"));
        const std::string problem = kestrova::moveReplacing(fileSystemPath(m_path), fileSystemPath(m_unloadableCopy));
        if (!problem.empty()) {
            return Outcome::failure(describeFileProblem(
                m_path, QStringLiteral("无法另存为 %1：%2").arg(native(m_unloadableCopy), fromUtf8(problem))));
        }
        kept = QStringLiteral("原来无法载入的%1文件已另存为：\n%2").arg(m_contents, native(m_unloadableCopy));
    }
    m_unloadableCopy.clear();

    const QString folder = QFileInfo(m_path).path();
    if (!QDir().mkpath(folder))
        return Outcome::failure(joinedMessages(describeFileProblem(folder, QStringLiteral("无法创建文件夹")), kept));
    const kestrova::SaveOutcome outcome =
        kestrova::replaceKeepingBackup(fileSystemPath(m_path), fileSystemPath(backupPath()), bytes);
    if (!outcome.saved) {
        return Outcome::failure(joinedMessages(
            describeFileProblem(m_path, QStringLiteral("无法写入：%1").arg(fromUtf8(outcome.problem))), kept));
    }
    if (outcome.problem.empty())
        return Outcome::success(kept);
    return Outcome::success(
        joinedMessages(kept, describeFileProblem(backupPath(), QStringLiteral("%1已保存，但旧文件没能保留为备份：%2")
                                                                   .arg(m_contents, fromUtf8(outcome.problem)))),
        true);
}

Outcome KeptFile::saveText(const std::string &utf8) { return save(Utf8ByteOrderMark + utf8); }

Outcome KeptFile::moveAside(const QString &kind)
{
    const QString aside = unusedNameBeside(kind);
    if (const std::string problem = kestrova::moveReplacing(fileSystemPath(m_path), fileSystemPath(aside));
        !problem.empty()) {
        return Outcome::failure(
            describeFileProblem(m_path, QStringLiteral("无法另存为 %1：%2").arg(native(aside), fromUtf8(problem))));
    }
    return Outcome::success(QStringLiteral("文件中的%1已另存为：\n%2").arg(m_contents, native(aside)));
}

Outcome KeptFile::moveToBackup()
{
    if (!exists())
        return Outcome::success();
    if (const std::string problem = kestrova::moveReplacing(fileSystemPath(m_path), fileSystemPath(backupPath()));
        !problem.empty()) {
        return Outcome::failure(describeFileProblem(
            m_path, QStringLiteral("无法移为 %1：%2").arg(native(backupPath()), fromUtf8(problem))));
    }
    return Outcome::success();
}
