/*
 * Reads and writes month tables as text files, and keeps the user's own months in one such file
 * with a single backup beside it. Reading goes through a size check, decoding and parsing, and
 * stops at the first failure with a message that starts with the path. Writing reports failure the
 * same way, an empty string meaning success. MonthStore adds the fixed file name and moves or
 * copies the previous file to the backup before a new one takes its place.
 */
#include "ui/month_files.h"

#include "analysis/month_file.h"
#include "ui/text_encoding.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// Both values go into one arg() call, so a path that itself contains "%2" is not taken for a
// placeholder.
QString describeFileError(const QString &path, const QString &problem)
{
    return QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), problem);
}

} // namespace

MonthsFromFile readMonthsFile(const QString &path, const kestrova::MonthTable &labels)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, describeFileError(path, QStringLiteral("无法读取：%1").arg(file.errorString()))};
    if (file.size() > MaxMonthFileBytes)
        return {{}, describeFileError(path, QStringLiteral("文件大于 1 MB，不是月份表格"))};
    // The read is bounded too, so memory use stays limited even if the file has grown since its
    // size was checked.
    const std::optional<std::string> text = decodeSpreadsheetText(file.read(MaxMonthFileBytes + 1));
    if (!text)
        return {{}, describeFileError(path, QStringLiteral("文件既不是 UTF-8 也不是 GB18030 编码的文本"))};
    kestrova::MonthFileReading reading = kestrova::readMonthFile(*text, labels);
    if (reading.error)
        return {{}, describeFileError(path, QString::fromStdString(reading.error->describe()))};
    return {std::move(reading.months), {}};
}

QString writeSpreadsheetText(const QString &path, const std::string &utf8)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If any step
    // of the chain below fails, the rest are skipped and the existing file keeps its content.
    QSaveFile file(path);
    const auto size = static_cast<qint64>(utf8.size());
    // The three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding.
    const bool written = file.open(QIODevice::WriteOnly) && file.write("\xEF\xBB\xBF") == 3 &&
                         file.write(utf8.data(), size) == size && file.commit();
    return written ? QString() : describeFileError(path, QStringLiteral("无法写入：%1").arg(file.errorString()));
}

QString MonthStore::filePath() const { return QDir(m_folder).filePath(QStringLiteral("months.csv")); }

QString MonthStore::backupPath() const { return filePath() + QStringLiteral(".bak"); }

MonthsFromFile MonthStore::load(const kestrova::MonthTable &labels) const
{
    // A missing file is not an error: the result has neither months nor a message, as before the
    // first save.
    if (!QFile::exists(filePath()))
        return {};
    return readMonthsFile(filePath(), labels);
}

QString MonthStore::save(const std::vector<kestrova::Month> &months, const kestrova::MonthTable &labels) const
{
    if (!QDir().mkpath(m_folder))
        return describeFileError(m_folder, QStringLiteral("无法创建文件夹"));
    if (QFile::exists(filePath())) {
        // QFile::copy() does not overwrite, so the older backup has to go first. If the copy then
        // fails, save() returns before writing and the current file stays as it was.
        QFile::remove(backupPath());
        if (!QFile::copy(filePath(), backupPath()))
            return describeFileError(backupPath(), QStringLiteral("无法保留旧文件"));
    }
    return writeSpreadsheetText(filePath(), kestrova::writeMonthFile(months, labels));
}

QString MonthStore::moveAside() const
{
    if (!QFile::exists(filePath()))
        return {};
    // rename() will not replace an existing file either. Once it succeeds, load() finds no file
    // and returns an empty result.
    QFile::remove(backupPath());
    if (!QFile::rename(filePath(), backupPath()))
        return describeFileError(filePath(), QStringLiteral("无法移为 %1").arg(backupPath()));
    return {};
}
