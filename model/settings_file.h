#pragma once

#include "model/kept_file.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QThread;

// kestrova.ini in the data folder: the settings the windows share, as "plan/watch" → "48".
// It is read once, at the start (and after, only while it could not be read); a FIFO,
// device, link or folder in its place is not read (nor waited on), a file too large or no
// INI text is not used, and either way the settings are the standard ones and
// `startupProblem` says why, as it says of a file that may not be written.
//
// A change is the program's at once and goes to the file off the window's thread: the file is
// written whole beside itself and renamed into place, and no lock file is waited on. Each
// write takes the file as it is then and puts in it only the keys changed here: what another
// program wrote to the others is kept, and taken here too. A key that other program changed
// as well keeps its value, which the program takes, and the user is told. A write that fails
// is told once, until one succeeds; what it carried goes with the next.
class SettingsFile : public QObject {
    Q_OBJECT

public:
    // The file is written only while `mayWrite` allows (see KeptFile::WriteCheck).
    explicit SettingsFile(QString path, KeptFile::WriteCheck mayWrite = {}, QObject *parent = nullptr);
    // Waits for a write under way and writes what is still to be written.
    ~SettingsFile() override;
    SettingsFile(const SettingsFile &) = delete;
    SettingsFile &operator=(const SettingsFile &) = delete;

    const QString &path() const { return m_path; }
    // Why the file was not used at the start, or empty.
    const QString &startupProblem() const { return m_startupProblem; }
    QVariantMap values() const { return m_values; }
    // Whether the settings are the file's: it was read, or there is none yet.
    bool known() const { return m_seen.has_value(); }
    // A file that could not be read at the start is read now, when it can be; the settings
    // not changed here since are taken from it (changedOutside says which).
    void readAgainIfUnknown();
    // Why the file cannot be written whatever it holds (a folder in its place, a file that
    // may not be written), or empty. A quick look, for a command to refuse at once.
    QString unwritable() const;

    void change(const QVariantMap &values);
    // Whether a write is under way (what one that failed carried waits for the next change).
    bool writing() const { return m_worker != nullptr; }

signals:
    // Settings another program put in the file, taken here.
    void changedOutside(const QStringList &keys);
    void told(const QString &message, bool warning);
    // A write came to an end, done or not.
    void written();

private:
    struct Write;
    void startWrite();
    // What forbids a write now, or empty.
    QString writeForbidden() const { return m_mayWrite ? m_mayWrite() : QString(); }
    void finishWrite();
    // A write that failed: its changes go with the next, unless changed again since.
    void keepForNextWrite(const QVariantMap &changes);
    // The file's settings as found by a read or a write: those not changed here are taken.
    void take(const QVariantMap &file);

    QString m_path;
    KeptFile::WriteCheck m_mayWrite;
    QString m_startupProblem;
    QVariantMap m_values;
    std::optional<QVariantMap> m_seen; // the file as last read or written; none: never read
    QVariantMap m_pending;             // changed here, not in the file yet
    bool m_failureTold = false;
    std::unique_ptr<QThread> m_worker;
    std::shared_ptr<Write> m_write;
};
