#pragma once

#include "model/time_server.h"

#include <QObject>
#include <QString>

#include <vector>

class SettingsFile;

// The time servers the day window asks, in their order, remembered in the settings file of
// the data folder: ntp.ntsc.ac.cn, cn.pool.ntp.org and time.windows.com until the user sets
// others. While the settings file cannot be read the standard ones are asked, and the file
// is tried again each time the servers are wanted; the user's own are never replaced
// unseen: no servers are set until it is read.
class DayServersStore : public QObject {
    Q_OBJECT

public:
    explicit DayServersStore(SettingsFile &file, QObject *parent = nullptr);

    const std::vector<TimeServer> &servers();
    // Whether the servers are those of the settings file (or the standard ones it has not
    // replaced), not the standard ones for a file that could not be read.
    bool known() const;
    // One server a line, as the servers' box shows them.
    QString text();
    // Takes one server a line ("host" or "host:port"; blank lines skipped), or refuses the
    // text whole and says why: a line that is no server (which), none at all, too many, or
    // a settings file that cannot be read or written. Empty when taken.
    QString setText(const QString &typed);

    static const std::vector<TimeServer> &standard();
    static constexpr int MostServers = 20;

private:
    // The servers of the settings as they are now.
    void readServers();

    SettingsFile &m_file;
    std::vector<TimeServer> m_servers;
};
