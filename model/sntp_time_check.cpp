#include "model/sntp_time_check.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <utility>

SntpTimeCheck::SntpTimeCheck()
{
    m_wait.setSingleShot(true);
    m_wait.setInterval(ServerWaitMs);
    connect(&m_wait, &QTimer::timeout, this, &SntpTimeCheck::serverSilent);
}

SntpTimeCheck::~SntpTimeCheck()
{
    if (m_lookup >= 0)
        QHostInfo::abortHostLookup(m_lookup);
}

bool SntpTimeCheck::check(const std::vector<TimeServer> &servers, Done done)
{
    if (m_running)
        return false;
    m_running = true;
    m_servers = servers;
    m_next = 0;
    m_result = {};
    m_done = std::move(done);
    // Told through the event loop, as every answer is, even when there is no server at all.
    QTimer::singleShot(0, this, &SntpTimeCheck::tryNextServer);
    return true;
}

void SntpTimeCheck::closeSocket()
{
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    m_socket->deleteLater();
    m_socket = nullptr;
}

void SntpTimeCheck::tryNextServer()
{
    closeSocket();
    m_samples.clear();
    if (m_next >= m_servers.size()) {
        finish();
        return;
    }
    m_server = m_servers[m_next++];
    // The lookup of a name counts toward the server's second.
    m_wait.start();
    if (QHostAddress address; address.setAddress(m_server.host)) {
        useAddress(address);
        return;
    }
    m_lookup = QHostInfo::lookupHost(m_server.host, this, [this](const QHostInfo &info) {
        m_lookup = -1;
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            m_result.said << QStringLiteral("%1：找不到这个服务器").arg(lineOf(m_server));
            tryNextServer();
            return;
        }
        useAddress(info.addresses().constFirst());
    });
}

void SntpTimeCheck::useAddress(const QHostAddress &address)
{
    m_address = address;
    m_socket = new QUdpSocket(this);
    connect(m_socket, &QUdpSocket::readyRead, this, &SntpTimeCheck::readReplies);
    const bool six = address.protocol() == QAbstractSocket::IPv6Protocol;
    if (!m_socket->bind(six ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4, 0)) {
        m_result.said << QStringLiteral("%1：%2").arg(lineOf(m_server), m_socket->errorString());
        tryNextServer();
        return;
    }
    sendRequest();
}

void SntpTimeCheck::sendRequest()
{
    m_sentAt = kestrova::sntp::systemNow();
    m_sentStamp = kestrova::sntp::timestampOf(m_sentAt);
    const kestrova::sntp::Packet packet = kestrova::sntp::request(m_sentStamp);
    m_socket->writeDatagram(reinterpret_cast<const char *>(packet.data()), static_cast<qint64>(packet.size()),
                            m_address, m_server.port);
    m_wait.start();
}

void SntpTimeCheck::readReplies()
{
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        const kestrova::sntp::Clock arrived = kestrova::sntp::systemNow();
        const QString name = lineOf(m_server);
        if (!datagram.senderAddress().isEqual(m_address, QHostAddress::ConvertV4MappedToIPv4) ||
            datagram.senderPort() != m_server.port) {
            m_result.said << QStringLiteral("%1：忽略了来自 %2 端口 %3 的回复")
                                 .arg(name, datagram.senderAddress().toString())
                                 .arg(datagram.senderPort());
            continue;
        }
        const QByteArray data = datagram.data();
        const kestrova::sntp::ReplyReading reading =
            kestrova::sntp::readReply(std::vector<std::uint8_t>(data.begin(), data.end()), m_sentStamp);
        if (!reading.reply) {
            m_result.said
                << QStringLiteral("%1：忽略了一个回复（%2）").arg(name, QString::fromStdString(reading.refused));
            continue;
        }
        const kestrova::sntp::Sample sample = kestrova::sntp::sampleOf(m_sentAt, *reading.reply, arrived);
        if (kestrova::sntp::usable(sample))
            m_samples.push_back(sample);
        else
            m_result.said << QStringLiteral("%1：往返超过 1 秒，不用").arg(name);
        ++m_exchanged;
        if (m_exchanged >= Exchanges) {
            serverDone();
            return;
        }
        sendRequest();
    }
}

void SntpTimeCheck::serverSilent()
{
    if (m_lookup >= 0) {
        QHostInfo::abortHostLookup(m_lookup);
        m_lookup = -1;
    }
    if (m_exchanged == 0)
        m_result.said << QStringLiteral("%1：1 秒内没有应答").arg(lineOf(m_server));
    serverDone();
}

// The exchanges with one server are over: what they gave ends the check, or the next
// server is tried.
void SntpTimeCheck::serverDone()
{
    m_wait.stop();
    m_exchanged = 0;
    if (const std::optional<kestrova::sntp::Sample> best = kestrova::sntp::bestOf(m_samples)) {
        m_result.sample = best;
        m_result.server = lineOf(m_server);
        finish();
        return;
    }
    tryNextServer();
}

void SntpTimeCheck::finish()
{
    m_wait.stop();
    closeSocket();
    m_running = false;
    if (const Done done = std::exchange(m_done, {}))
        done(m_result);
}
