#pragma once

#include "data/month_table.h"
#include "storage/safe_files.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Months files, records and exported tables on the disk, as spreadsheet programs read and
// write them.

// Files of months larger than this are refused after reading this much.
inline constexpr std::size_t MaxMonthFileBytes = std::size_t{1024} * 1024;

std::filesystem::path fileSystemPath(const QString &path);
QString fromFileSystemPath(const std::filesystem::path &path);

// "<the file>\n<the problem>", the file as the system writes paths.
QString describeFileProblem(const QString &path, const QString &problem);

// What tells one content of a file from another: a hash of its bytes.
QByteArray fingerprintOf(std::string_view bytes);
// Whether bytes found in a file's place (none: no file) are those of `fingerprint`; an
// empty fingerprint is no file.
kestrova::LastSeen seenAs(QByteArray fingerprint);

// A file's text as UTF-8, from any encoding spreadsheet programs save in.
struct SpreadsheetText {
    enum class State {
        Read,
        Missing,
        Unreadable, // the system would not give its bytes (no permission, not a regular file)
        Refused,    // its bytes are no text of this kind: too large, or in no encoding read
    };
    State state = State::Read;
    std::string utf8;
    QString problem;        // "<the file>\n<why>" unless read
    QByteArray fingerprint; // of the bytes read; empty when missing
    // The bytes are UTF-8 with a byte-order mark, as the program writes its files: the text
    // is the bytes after the mark.
    bool asWritten = false;
};

// The text of `path`, a regular file (a link to one only where `links` says so) of at most
// `maxBytes`; `tooLarge` says why a larger one is refused.
SpreadsheetText readSpreadsheetText(const QString &path, std::size_t maxBytes, kestrova::Links links,
                                    const QString &tooLarge);

struct MonthsFromFile {
    std::vector<kestrova::Month> months;
    QString error; // the file, where it breaks the layout and what was expected; empty on success
    bool missing = false;
    QByteArray fingerprint; // of the bytes read, to tell whether the file changed; empty when missing
};

// The months of a file in the months layout, read as readSpreadsheetText reads it.
MonthsFromFile readMonthsFile(const QString &path, kestrova::Links links);

// Replaces `path` whole with `bytes`: the file is the old one or the new one, never a part;
// the problem, or empty.
QString replaceWhole(const QString &path, std::string_view bytes);

// Replaces `path` whole with UTF-8 text with a byte-order mark (spreadsheet programs on
// Windows then read the Chinese correctly); the problem, or empty.
QString writeSpreadsheetText(const QString &path, const std::string &utf8);
