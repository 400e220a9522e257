#include "model/day_servers.h"

#include "model/settings_file.h"

#include <QDir>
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

DayServersStore::DayServersStore(SettingsFile &file, QObject *parent) : QObject(parent), m_file(file)
{
    connect(&m_file, &SettingsFile::changedOutside, this, [this](const QStringList &keys) {
        if (keys.contains(ServersKey))
            readServers();
    });
    m_file.readAgainIfUnknown();
    readServers();
}

// What the file holds that is no server is passed over, and so are lines longer than any
// server's, unread; nothing usable, the standard ones.
void DayServersStore::readServers()
{
    m_servers.clear();
    for (const QString &line : m_file.values().value(ServersKey).toStringList()) {
        if (m_servers.size() == std::size_t{MostServers})
            break;
        if (line.size() > LongestLine)
            continue;
        if (const std::optional<TimeServer> server = timeServerOf(line))
            m_servers.push_back(*server);
    }
    if (m_servers.empty())
        m_servers = standard();
}

const std::vector<TimeServer> &DayServersStore::servers()
{
    m_file.readAgainIfUnknown();
    return m_servers;
}

bool DayServersStore::known() const { return m_file.known(); }

QString DayServersStore::text()
{
    QStringList lines;
    for (const TimeServer &server : servers())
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
    if (!m_file.unwritable().isEmpty())
        return QStringLiteral("未能保存到 %1，服务器没有改").arg(QDir::toNativeSeparators(m_file.path()));
    // While the file could not be read the box showed the standard servers, not the file's:
    // once it can be, the file's are said before any are set over them.
    if (!m_file.known()) {
        m_file.readAgainIfUnknown();
        if (!m_file.known())
            return QStringLiteral("未能读取 %1，服务器没有改：那里可能有你自己的服务器")
                .arg(QDir::toNativeSeparators(m_file.path()));
        return QStringLiteral("设置文件现在读得出了，里面的服务器是：%1。服务器没有改；要换掉它们，再按一次确定")
            .arg(text().replace(QLatin1Char('\n'), QStringLiteral("、")));
    }
    QStringList lines;
    for (const TimeServer &server : servers)
        lines << lineOf(server);
    m_servers = std::move(servers);
    m_file.change({{ServersKey, lines}});
    return {};
}
