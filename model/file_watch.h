#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Watches one of the user's files for what other programs do to it (write it, replace it,
// remove it) and calls `changed` once their steps have settled: a writer may take several.
// A safe write replaces the file, and the watch on it with it: the owner watches again after
// each look. Nothing is watched before the owner first asks.
class FileWatch : public QObject {
    Q_OBJECT

public:
    FileWatch(QString path, std::function<void()> changed, QObject *parent = nullptr);

    // Watches the file as it is now, and its folder (for a file that comes or goes).
    void watchAgain();

private:
    QString m_path;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};
