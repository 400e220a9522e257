#pragma once

#include "data/month_table.h"

#include <QString>

#include <string>
#include <vector>

// Reading and writing the user's months and exported views: file access and encodings,
// at the window's edge. Every write replaces the file whole or leaves it as it was.

struct MonthsFromFile {
    std::vector<kestrova::Month> months;
    QString error; // the file, where it breaks the layout and what was expected; empty on success
};

// Files larger than this are refused before they are read.
inline constexpr qint64 MaxMonthFileBytes = qint64{1024} * 1024;

MonthsFromFile readMonthsFile(const QString &path, const kestrova::MonthTable &labels);

// Writes UTF-8 text with a byte-order mark (spreadsheet programs on Windows then read the
// Chinese correctly); the error, or empty.
QString writeSpreadsheetText(const QString &path, const std::string &utf8);

// The user's months file in a data folder, and its one backup beside it.
class MonthStore {
public:
    explicit MonthStore(QString folder) : m_folder(std::move(folder)) {}

    QString filePath() const;
    QString backupPath() const;

    // The stored months; none, without an error, when there is no file.
    MonthsFromFile load(const kestrova::MonthTable &labels) const;
    // Replaces the stored months, keeping the previous file as the backup; the error, or empty.
    QString save(const std::vector<kestrova::Month> &months, const kestrova::MonthTable &labels) const;
    // Moves the stored months aside as the backup; the error, or empty.
    QString moveAside() const;

private:
    QString m_folder;
};
