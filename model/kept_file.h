#pragma once

#include "model/outcome.h"
#include "model/spreadsheet_files.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

// A file of the user's that the program reads and writes whole, its contents before each
// save kept as the one backup `<file>.bak`. A file that could not be loaded is not lost to
// the next save: it is first moved aside to `<file>.damaged-<time>`, where the user can
// mend it. Every read, write and move of such a file goes through here. Each waits on the
// disk: a store calls them off the window's thread (see FileQueue), one at a time.
class KeptFile {
public:
    // Asked before every write, move or removal of the file: what forbids one (the data
    // folder is another copy's now), or empty.
    using WriteCheck = std::function<QString()>;

    // `contents` names what the file holds in messages: "月份", "练习记录"; a file larger
    // than `maxBytes` is refused, `tooLarge` saying why.
    KeptFile(QString path, QString contents, std::size_t maxBytes, QString tooLarge, WriteCheck mayWrite = {});

    const QString &path() const { return m_path; }
    QString backupPath() const { return m_path + QStringLiteral(".bak"); }
    bool exists() const;

    // Clears what a save cut short (the program ended in the middle of one) left beside the
    // file: the old contents on their way to the backup become the backup, the new contents
    // not yet in place go. One copy of the program at a time uses a data folder, so none of
    // them is another's save under way.
    void removeLeftoverSaves() const;

    // The file's text; a link is never followed.
    SpreadsheetText read() const;
    // What the thing at the file's place is when it is no regular file ("是文件夹"), or empty.
    QString notRegular() const;

    // The file as it is could not be loaded: it is kept aside before the next save replaces
    // it; the name it will have (`<file>.damaged-<时间>` when the folder cannot be looked
    // into now: the save picks the name then).
    QString keepAsideBeforeNextSave();
    // The file as it is now was loaded: nothing is to be kept aside.
    void forgetKeepingAside() { m_unloadable.reset(); }

    // What a save came to; when not done because another program wrote the file since it
    // was last seen, `changedOutside` says so (the caller settles that and may save again).
    struct Saved : Outcome {
        bool changedOutside = false;
    };
    // Whether `bytes` (none: no file) are what was last read or written here.
    using LastSeen = kestrova::LastSeen;
    // Puts `bytes` in the file's place, its folder made if need be, once the file is still
    // what `lastSeen` says (any file, when it is empty). The message says what was kept
    // aside or could not be backed up, or why nothing was saved.
    Saved save(const std::string &bytes, const LastSeen &lastSeen = {});
    // The same for text spreadsheet programs open: UTF-8 with a byte-order mark.
    Outcome saveText(const std::string &utf8);

    // What an addition to the file came to, with the file's fingerprint once it is made.
    struct Appended : Saved {
        QByteArray fingerprint;
    };
    // Adds `utf8` at the end of the file, once the file is still what `lastSeen` says: the
    // file is as it was, or holds the whole addition (see kestrova::appendToFile). The
    // message says why nothing was added.
    Appended append(const std::string &utf8, const LastSeen &lastSeen);
    // Moves the file aside to `<file>.<kind>-<time>`; the message names where it went, or
    // why it is still where it was.
    Outcome moveAside(const QString &kind);
    // Moves the file to its backup: there is no file afterwards.
    Outcome moveToBackup();

private:
    // `<file>.<kind>-<time>`, numbered when that is taken; empty, with the problem in
    // `problem`, when the folder cannot be looked into.
    QString unusedNameBeside(const QString &kind, QString &problem) const;

    // What forbids a write now, or empty.
    QString writeForbidden() const { return m_writeCheck ? m_writeCheck() : QString(); }

    QString m_path;
    QString m_contents;
    std::size_t m_maxBytes;
    QString m_tooLarge;
    WriteCheck m_writeCheck;
    // Where a file that could not be loaded goes before the next save, once there is one
    // (its name may be left to the save).
    std::optional<QString> m_unloadable;
};
