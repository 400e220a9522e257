#include "model/day_servers.h"

#include <QDir>
#include <QSettings>
#include <QStringList>

namespace {

const QString ServersKey = QStringLiteral("day/servers");
// Longer than any host name may be (253 characters) with a port.
constexpr int LongestLine = 300;

} // namespace

const std::vector<TimeServer> &DayServersStore::standard()
{
    static const std::vector<TimeServer> servers = {
        {QStringLiteral("ntp.ntsc.ac.cn")}, {QStringLiteral("cn.pool.ntp.org")}, {QStringLiteral("time.windows.com")}};
    return servers;
}

// What the file holds that is no server is passed over; nothing usable, the standard ones.
DayServersStore::DayServersStore(QString settingsFile) : m_file(std::move(settingsFile))
{
    const QSettings settings(m_file, QSettings::IniFormat);
    for (const QString &line : settings.value(ServersKey).toStringList()) {
        if (const std::optional<TimeServer> server = timeServerOf(line);
            server && m_servers.size() < std::size_t{MostServers})
            m_servers.push_back(*server);
    }
    if (m_servers.empty())
        m_servers = standard();
}

QString DayServersStore::text() const
{
    QStringList lines;
    for (const TimeServer &server : m_servers)
        lines << lineOf(server);
    return lines.join(QLatin1Char('\n'));
}

QString DayServersStore::setText(const QString &typed)
{
    std::vector<TimeServer> servers;
    int number = 0;
    for (const QStringView line : QStringView(typed).split(QLatin1Char('\n'))) {
        ++number;
        if (line.trimmed().isEmpty())
            continue;
        if (servers.size() == std::size_t{MostServers})
            return QStringLiteral("最多 %1 个服务器").arg(MostServers);
        const std::optional<TimeServer> server =
            line.size() > LongestLine ? std::nullopt : timeServerOf(line.toString());
        if (!server)
            return QStringLiteral("第 %1 行不是服务器：一行一个，写作 主机 或 主机:端口").arg(number);
        servers.push_back(*server);
    }
    if (servers.empty())
        return QStringLiteral("至少要有一个服务器");
    QStringList lines;
    for (const TimeServer &server : servers)
        lines << lineOf(server);
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(ServersKey, lines);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return QStringLiteral("未能保存到 %1，服务器没有改").arg(QDir::toNativeSeparators(m_file));
    m_servers = std::move(servers);
    return {};
}
