/*
 * Reads month files and writes text and pictures, reporting failures as messages for the user,
 * where an empty message means success. Reading passes through three stages, bytes, decoded text
 * and parsed months, and the first that fails ends it with no months. Both writers hand their
 * finished bytes to replaceWhole.
 */
#include "ui/spreadsheet_files.h"

#include "analysis/month_file.h"
#include "ui/text_encoding.h"
#include "ui/unicode_forms.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

// Windows paths go over as wide characters, so names outside the local code page survive;
// elsewhere Qt encodes the name as the file system expects.
std::filesystem::path fileSystemPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString describeFileProblem(const QString &path, const QString &problem)
{
    // Both values go into one arg() call, so a "%1" inside the path stays as it is; chained calls
    // would put the problem there.
    return QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), problem);
}

MonthsFromFile readMonthsFile(const QString &path, kestrova::Links links)
{
    const kestrova::FileRead file = kestrova::readRegularFile(fileSystemPath(path), MaxMonthFileBytes, links);
    switch (file.outcome) {
    case kestrova::FileRead::Outcome::Read: break;
    case kestrova::FileRead::Outcome::TooLarge:
        return {{}, describeFileProblem(path, QStringLiteral("文件大于 1 MB，不是月份表格"))};
    case kestrova::FileRead::Outcome::Missing:
    case kestrova::FileRead::Outcome::Failed:
        return {{},
                describeFileProblem(path, QStringLiteral("无法读取：%1").arg(QString::fromStdString(file.problem)))};
    }
    const DecodedText text = decodeSpreadsheetText(QByteArray::fromStdString(file.bytes));
    if (!text.utf8)
        return {{}, describeFileProblem(path, text.problem)};
    kestrova::MonthFileReading reading = kestrova::readMonthFile(*text.utf8, toolkitUnicodeForms());
    if (reading.error)
        return {{}, describeFileProblem(path, QString::fromStdString(reading.error->describe()))};
    return {std::move(reading.months), {}};
}

namespace {

QString replaceWhole(const QString &path, std::string_view bytes)
{
    const std::string problem = kestrova::replaceFile(fileSystemPath(path), bytes);
    if (problem.empty())
        return {};
    return describeFileProblem(path, QStringLiteral("无法写入：%1").arg(QString::fromStdString(problem)));
}

} // namespace

QString writeSpreadsheetText(const QString &path, const std::string &utf8)
{
    // The byte-order mark lets spreadsheet programs recognise UTF-8; decodeSpreadsheetText takes
    // it off again on reading.
    return replaceWhole(path, "\xEF\xBB\xBF" + utf8);
}

QString writePicture(const QString &path, const QImage &image)
{
    // The PNG is encoded in memory first, so a failed encoding returns before the target file is
    // touched.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return describeFileProblem(path, QStringLiteral("无法生成图片"));
    return replaceWhole(path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}
