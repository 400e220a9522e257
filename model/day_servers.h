#pragma once

#include "model/time_server.h"

#include <QString>

#include <vector>

// The time servers the day window asks, in their order, remembered in the settings file of
// the data folder: ntp.ntsc.ac.cn, cn.pool.ntp.org and time.windows.com until the user sets
// others.
class DayServersStore {
public:
    explicit DayServersStore(QString settingsFile);

    const std::vector<TimeServer> &servers() const { return m_servers; }
    // One server a line, as the servers' box shows them.
    QString text() const;
    // Takes one server a line ("host" or "host:port"; blank lines skipped), or refuses the
    // text whole and says why: a line that is no server (which), none at all, too many, or
    // a settings file that cannot be written. Empty when taken.
    QString setText(const QString &typed);

    static const std::vector<TimeServer> &standard();
    static constexpr int MostServers = 20;

private:
    QString m_file;
    std::vector<TimeServer> m_servers;
};
