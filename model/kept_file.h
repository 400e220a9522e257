#pragma once

#include "model/outcome.h"
#include "model/spreadsheet_files.h"

#include <QString>

#include <string>

// A file of the user's that the program reads and writes whole, its contents before each
// save kept as the one backup `<file>.bak`. A file that could not be loaded is not lost to
// the next save: it is first moved aside to `<file>.damaged-<time>`, where the user can
// mend it. Every read, write and move of such a file goes through here.
class KeptFile {
public:
    // `contents` names what the file holds in messages: "月份", "练习记录"; a file larger
    // than `maxBytes` is refused, `tooLarge` saying why.
    KeptFile(QString path, QString contents, std::size_t maxBytes, QString tooLarge);

    const QString &path() const { return m_path; }
    QString backupPath() const { return m_path + QStringLiteral(".bak"); }
    bool exists() const;

    // The file's text; a link is never followed.
    SpreadsheetText read() const;
    // What the thing at the file's place is when it is no regular file ("是文件夹"), or empty.
    QString notRegular() const;

    // The file as it is could not be loaded: it is kept aside before the next save replaces
    // it; the name it will have.
    QString keepAsideBeforeNextSave();

    // Puts `bytes` in the file's place, its folder made if need be. The message says what
    // was kept aside or could not be backed up, or why nothing was saved.
    Outcome save(const std::string &bytes);
    // The same for text spreadsheet programs open: UTF-8 with a byte-order mark.
    Outcome saveText(const std::string &utf8);
    // Moves the file aside to `<file>.<kind>-<time>`; the message names where it went, or
    // why it is still where it was.
    Outcome moveAside(const QString &kind);
    // Moves the file to its backup: there is no file afterwards.
    Outcome moveToBackup();

private:
    // `<file>.<kind>-<time>`, numbered when that is taken.
    QString unusedNameBeside(const QString &kind) const;

    QString m_path;
    QString m_contents;
    std::size_t m_maxBytes;
    QString m_tooLarge;
    // Where a file that could not be loaded goes before a save; empty when there is none.
    QString m_unloadableCopy;
};
