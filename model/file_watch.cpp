/*
 * Funnels both watcher signals into one single-shot timer that each signal starts afresh, so
 * `changed` runs once 150 ms pass without another.
 */
#include "model/file_watch.h"

#include <QFileInfo>

namespace {

// A writer may replace a file in several steps; it is looked at once they have settled.
constexpr int SettleMs = 150;

} // namespace

FileWatch::FileWatch(QString path, std::function<void()> changed, QObject *parent)
    : QObject(parent), m_path(std::move(path))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, std::move(changed));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
}

void FileWatch::watchAgain()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    // A folder that does not exist yet is taken up by a later call.
    if (!m_watcher.directories().contains(folder) && QFileInfo::exists(folder))
        m_watcher.addPath(folder);
    // Removed and added afresh, so that the watch is on the file now at this path.
    if (m_watcher.files().contains(m_path))
        m_watcher.removePath(m_path);
    if (QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
}
