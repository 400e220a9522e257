/*
 * Reads and replaces whole files, turning paths, bytes and errors into the Qt types its callers
 * use. readMonthsFile() builds on readSpreadsheetText(), which reads up to a limit, fingerprints
 * the bytes and decodes them; writeSpreadsheetText() goes through replaceWhole(). A fingerprint
 * from a read can later be given to seenAs() to tell whether the file still has that content. No
 * state is kept between calls.
 */
#include "model/spreadsheet_files.h"

#include "formats/month_file.h"
#include "model/text_encoding.h"
#include "model/unicode_forms.h"

#include <QDir>
#include <QFile>

#include <functional>

std::filesystem::path fileSystemPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString fromFileSystemPath(const std::filesystem::path &path)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.wstring());
#else
    return QFile::decodeName(path.c_str());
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
    // Never empty, even for an empty file, which keeps such a file apart from a missing one. The
    // length is passed because the numbers may contain zero bytes.
    return {reinterpret_cast<const char *>(parts), sizeof parts};
}

kestrova::LastSeen seenAs(QByteArray fingerprint)
{
    return [known = std::move(fingerprint)](const std::optional<std::string> &stored) {
        return stored ? fingerprintOf(*stored) == known : known.isEmpty();
    };
}

SpreadsheetText readSpreadsheetText(const QString &path, std::size_t maxBytes, kestrova::Links links,
                                    const QString &tooLarge)
{
    kestrova::FileRead file = kestrova::readRegularFile(fileSystemPath(path), maxBytes, links);
    SpreadsheetText read;
    // Taken before decoding moves the bytes away, and kept on failure too, so that a refused file
    // can still be compared later.
    read.fingerprint = fingerprintOf(file.bytes);
    const auto failed = [&](SpreadsheetText::State state, const QString &problem) {
        read.state = state;
        read.problem = describeFileProblem(path, problem);
        return read;
    };
    switch (file.outcome) {
    case kestrova::FileRead::Outcome::Read: break;
    case kestrova::FileRead::Outcome::TooLarge: return failed(SpreadsheetText::State::Refused, tooLarge);
    case kestrova::FileRead::Outcome::Missing:
        // The hash of no bytes is not itself empty, so the mark of a missing file has to be set by
        // hand.
        read.fingerprint.clear();
        return failed(SpreadsheetText::State::Missing,
                      QStringLiteral("无法读取：%1").arg(QString::fromStdString(file.problem)));
    case kestrova::FileRead::Outcome::Failed:
        return failed(SpreadsheetText::State::Unreadable,
                      QStringLiteral("无法读取：%1").arg(QString::fromStdString(file.problem)));
    }
    const std::size_t bytes = file.bytes.size();
    const bool marked = file.bytes.rfind(Utf8ByteOrderMark, 0) == 0;
    DecodedText text = decodeSpreadsheetText(std::move(file.bytes));
    if (!text.utf8)
        return failed(SpreadsheetText::State::Refused, text.problem);
    read.utf8 = std::move(*text.utf8);
    // Both sizes must agree: 103 bytes starting with the 3-byte mark count if 100 bytes of text
    // came out. Any other length means that decoding did more than drop the mark.
    read.asWritten = marked && read.utf8.size() + Utf8ByteOrderMark.size() == bytes;
    return read;
}

MonthsFromFile readMonthsFile(const QString &path, kestrova::Links links)
{
    SpreadsheetText text =
        readSpreadsheetText(path, MaxMonthFileBytes, links, QStringLiteral("文件大于 1 MB，不是月份表格"));
    MonthsFromFile read;
    read.fingerprint = text.fingerprint;
    // A missing file sets `error` as well, so a caller for whom it is no failure has to look at
    // `missing` first.
    read.missing = text.state == SpreadsheetText::State::Missing;
    if (text.state != SpreadsheetText::State::Read) {
        read.error = text.problem;
        return read;
    }
    kestrova::MonthFileReading reading = kestrova::readMonthFile(text.utf8, toolkitUnicodeForms());
    // A file that breaks the layout gives no months at all, not those read before the break.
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
    // The mark is added whatever the text starts with, so `utf8` has to come without one.
    return replaceWhole(path, Utf8ByteOrderMark + utf8);
}
