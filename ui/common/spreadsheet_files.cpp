/*
 * Reads month files into months and writes text and pictures back. Reading goes through
 * size-limited bytes, a fingerprint, decoding to UTF-8 and parsing, and stops at the first step
 * that fails, with an error that names the file. The writers prepare their bytes in memory and
 * share replaceWhole for the disk.
 */
#include "ui/common/spreadsheet_files.h"

#include "analysis/month_file.h"
#include "ui/common/text_encoding.h"
#include "ui/common/unicode_forms.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>

std::filesystem::path fileSystemPath(const QString &path)
{
#ifdef Q_OS_WIN
    // Windows paths are UTF-16, so the wide form keeps Chinese names intact whatever the code
    // page.
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString describeFileProblem(const QString &path, const QString &problem)
{
    return QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), problem);
}

// The size and a 64-bit hash of the bytes: a cheap pass, enough to tell one content of
// a file from another within one run of the program.
QByteArray fingerprintOf(std::string_view bytes)
{
    const std::size_t parts[] = {bytes.size(), std::hash<std::string_view>()(bytes)};
    // The raw bytes of both numbers are copied into the array, so the result does not depend on
    // the local.
    return {reinterpret_cast<const char *>(parts), sizeof parts};
}

MonthsFromFile readMonthsFile(const QString &path, kestrova::Links links)
{
    kestrova::FileRead file = kestrova::readRegularFile(fileSystemPath(path), MaxMonthFileBytes, links);
    MonthsFromFile read;
    // Taken before decoding, which moves the bytes away; a file that was read but breaks the
    // layout thus still has a fingerprint.
    read.fingerprint = fingerprintOf(file.bytes);
    switch (file.outcome) {
    case kestrova::FileRead::Outcome::Read: break;
    case kestrova::FileRead::Outcome::TooLarge:
        read.error = describeFileProblem(path, QStringLiteral("文件大于 1 MB，不是月份表格"));
        return read;
    case kestrova::FileRead::Outcome::Missing:
        read.missing = true;
        // A missing file has no content to compare, so its fingerprint is emptied; it then shares
        // the error text of a failed read.
        read.fingerprint.clear();
        [[fallthrough]];
    case kestrova::FileRead::Outcome::Failed:
        read.error =
            describeFileProblem(path, QStringLiteral("无法读取：%1").arg(QString::fromStdString(file.problem)));
        return read;
    }
    const DecodedText text = decodeSpreadsheetText(std::move(file.bytes));
    if (!text.utf8) {
        read.error = describeFileProblem(path, text.problem);
        return read;
    }
    kestrova::MonthFileReading reading = kestrova::readMonthFile(*text.utf8, toolkitUnicodeForms());
    // On a layout error the months stay empty, so a caller gets either months or an error.
    if (reading.error)
        read.error = describeFileProblem(path, QString::fromStdString(reading.error->describe()));
    else
        read.months = std::move(reading.months);
    return read;
}

QString replaceWhole(const QString &path, std::string_view bytes)
{
    const std::string problem = kestrova::replaceFile(fileSystemPath(path), bytes);
    if (problem.empty())
        return {};
    return describeFileProblem(path, QStringLiteral("无法写入：%1").arg(QString::fromStdString(problem)));
}

QString writeSpreadsheetText(const QString &path, const std::string &utf8)
{
    // The three bytes are the UTF-8 byte-order mark; the joined string lives until the call
    // returns, so the view stays valid.
    return replaceWhole(path, "\xEF\xBB\xBF" + utf8);
}

QString writePicture(const QString &path, const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    // Encoding fails before the file is touched, so the old picture survives.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return describeFileProblem(path, QStringLiteral("无法生成图片"));
    return replaceWhole(path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}
