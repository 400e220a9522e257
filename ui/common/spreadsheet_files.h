#pragma once

#include "data/month_table.h"
#include "storage/safe_files.h"

#include <QString>

class QImage;

#include <filesystem>
#include <string>
#include <vector>

// Months files, exported tables and pictures on the disk, as spreadsheet programs and
// image viewers read them.

struct MonthsFromFile {
    std::vector<kestrova::Month> months;
    QString error; // the file, where it breaks the layout and what was expected; empty on success
    bool missing = false;
    QByteArray fingerprint; // of the bytes read, to tell whether the file changed; empty when missing
};

// Files larger than this are refused after reading this much.
inline constexpr std::size_t MaxMonthFileBytes = std::size_t{1024} * 1024;

std::filesystem::path fileSystemPath(const QString &path);

// "<the file>\n<the problem>", the file as the system writes paths.
QString describeFileProblem(const QString &path, const QString &problem);

// The months of a file, which must be a regular file (a link to one only where `links`
// says so) of at most MaxMonthFileBytes in the months layout.
MonthsFromFile readMonthsFile(const QString &path, kestrova::Links links);

// What tells one content of a file from another: a hash of its bytes.
QByteArray fingerprintOf(std::string_view bytes);

// Replaces `path` whole with `bytes`: the file is the old one or the new one, never a part;
// the problem, or empty.
QString replaceWhole(const QString &path, std::string_view bytes);

// Replaces `path` whole with a PNG of `image`; the problem, or empty.
QString writePicture(const QString &path, const QImage &image);

// Replaces `path` whole with UTF-8 text with a byte-order mark (spreadsheet programs on
// Windows then read the Chinese correctly); the problem, or empty.
QString writeSpreadsheetText(const QString &path, const std::string &utf8);
