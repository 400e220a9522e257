#pragma once

#include <QString>

#include <string>

// A file of the user's that the program writes whole, its contents before each save kept
// as the one backup `<file>.bak`. A file that could not be loaded is not lost to the next
// save: it is first moved aside to `<file>.damaged-<time>`, where the user can mend it.
class KeptFile {
public:
    // `contents` names what the file holds in messages: "月份", "练习记录".
    KeptFile(QString path, QString contents) : m_path(std::move(path)), m_contents(std::move(contents)) {}

    const QString &path() const { return m_path; }
    QString backupPath() const { return m_path + QStringLiteral(".bak"); }
    // `<file>.<kind>-<time>`, numbered when that is taken.
    QString unusedNameBeside(const QString &kind) const;

    // The file as it is could not be loaded: it is kept aside before the next save replaces
    // it; the name it will have.
    QString keepAsideBeforeNextSave();

    struct Saved {
        bool saved = false;
        QString message; // what to tell: a failure, or what was kept aside or not backed up
        bool warning = false;
        bool keptAside = false; // the file that could not be loaded was moved aside: there is none now
    };
    // Puts `bytes` in the file's place, its folder made if need be.
    Saved save(const std::string &bytes);

private:
    QString m_path;
    QString m_contents;
    // Where a file that could not be loaded goes before a save; empty when there is none.
    QString m_unloadableCopy;
};
