#pragma once

#include "auction/practice_record.h"
#include "model/spreadsheet_files.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The practice record's file as read now: its rounds, or why there are none.
struct StoredRecord {
    enum class Kind { Rounds, Missing, Unusable, Unreadable };
    Kind kind = Kind::Missing;
    std::vector<kestrova::PracticeRound> rounds;
    QString problem;
    QByteArray fingerprint;
    bool appendable = false; // in the program's own form, its last line ended
};

// The record `text` (read from `path`) holds; parsing a long one takes a while.
StoredRecord storedRecordOf(const SpreadsheetText &text, const QString &path);
