/*
 * Asks time servers one after another over UDP and hands the caller one result, driven by
 * event-loop callbacks. check() resets the state and queues tryNextServer(), which leads, after a
 * name lookup where one is needed, to useAddress() and sendRequest(). Each reply that passes the
 * checks in readReplies() brings the next request, until enough exchanges or the timer lead to
 * serverDone(), which finishes or moves on. One lookup or socket is in use at a time, and the
 * members describe the server being tried.
 */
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
    // A refused call leaves the running check as it was, and its own `done` is never called.
    if (m_running)
        return false;
    m_running = true;
    m_servers = servers;
    m_next = 0;
    m_result = {};
    m_ignoredSaid = 0;
    m_belief = {};
    m_done = std::move(done);
    // Told through the event loop, as every answer is, even when there is no server at all.
    QTimer::singleShot(0, this, &SntpTimeCheck::tryNextServer);
    return true;
}

void SntpTimeCheck::closeSocket()
{
    if (!m_socket)
        return;
    // Deletion waits for the event loop; without the disconnect, a late readyRead of this socket
    // would run readReplies() on the next server's socket.
    m_socket->disconnect(this);
    m_socket->deleteLater();
    m_socket = nullptr;
}

void SntpTimeCheck::tryNextServer()
{
    closeSocket();
    m_samples.clear();
    m_exchanged = 0;
    m_answered = false;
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
        // Cleared first: serverSilent() and the destructor take a number of 0 or more for a lookup
        // still pending.
        m_lookup = -1;
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            tell(QStringLiteral("%1：找不到这个服务器").arg(lineOf(m_server)));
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
    // The family has to match the server's address; port 0 lets the system choose a free one.
    if (!m_socket->bind(six ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4, 0)) {
        tell(QStringLiteral("%1：%2").arg(lineOf(m_server), m_socket->errorString()));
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
    // Each request gets a full wait of its own: a lookup and four exchanges, each just under a
    // second, can hold one server for nearly five.
    m_wait.start();
}

void SntpTimeCheck::readReplies()
{
    for (int read = 0; m_socket && m_socket->hasPendingDatagrams(); ++read) {
        if (read == RepliesAtATurn)
            return; // the socket tells of the rest at the next turn
        const QNetworkDatagram datagram = m_socket->receiveDatagram(kestrova::sntp::PacketBytes);
        // Taken before any check, so that the time spent checking does not lengthen the measured
        // round trip.
        const kestrova::sntp::Clock arrived = kestrova::sntp::systemNow();
        // An IPv4 sender reported in its IPv6-mapped form still matches. Ignored replies leave the
        // timer alone, so they cannot prolong the wait.
        if (!datagram.senderAddress().isEqual(m_address, QHostAddress::ConvertV4MappedToIPv4) ||
            datagram.senderPort() != m_server.port) {
            tellIgnored([&] {
                return QStringLiteral("%1：忽略了来自 %2 端口 %3 的回复")
                    .arg(lineOf(m_server), datagram.senderAddress().toString())
                    .arg(datagram.senderPort());
            });
            continue;
        }
        m_answered = true;
        const QByteArray data = datagram.data();
        const kestrova::sntp::ReplyReading reading =
            kestrova::sntp::readReply(std::vector<std::uint8_t>(data.begin(), data.end()), m_sentStamp);
        if (!reading.reply) {
            tellIgnored([&] {
                return QStringLiteral("%1：忽略了一个回复（%2）")
                    .arg(lineOf(m_server), QString::fromStdString(reading.refused));
            });
            continue;
        }
        const kestrova::sntp::Sample sample = kestrova::sntp::sampleOf(m_sentAt, *reading.reply, arrived);
        if (const std::string why = kestrova::sntp::unusableWhy(sample); why.empty())
            m_samples.push_back(sample);
        else
            tellIgnored(
                [&] { return QStringLiteral("%1：%2，不用").arg(lineOf(m_server), QString::fromStdString(why)); });
        // Counts unusable samples too, so a server that gives nothing else is left after four
        // exchanges instead of being asked forever.
        ++m_exchanged;
        if (m_exchanged >= Exchanges) {
            serverDone();
            return;
        }
        sendRequest();
    }
}

// Silence ends the server but not what it gave: if two exchanges succeed and the third goes
// unanswered, nothing is told and serverDone() chooses from the samples of those two.
void SntpTimeCheck::serverSilent()
{
    if (m_lookup >= 0) {
        QHostInfo::abortHostLookup(m_lookup);
        m_lookup = -1;
    }
    if (m_exchanged == 0)
        tell(m_answered ? QStringLiteral("%1：1 秒内没有可用的回复").arg(lineOf(m_server))
                        : QStringLiteral("%1：1 秒内没有应答").arg(lineOf(m_server)));
    serverDone();
}

// The exchanges with one server are over: what they gave ends the check, or the next
// server is tried.
void SntpTimeCheck::serverDone()
{
    m_wait.stop();
    const std::optional<kestrova::sntp::Sample> best = kestrova::sntp::bestOf(m_samples);
    if (!best) {
        tryNextServer();
        return;
    }
    // Empty while the offset still waits for another server to confirm it. m_belief therefore
    // outlives each server, unlike m_samples, and is reset only when a check starts or finishes.
    const std::optional<kestrova::sntp::Belief> belief = m_belief.add({lineOf(m_server).toStdString(), *best});
    if (!belief) {
        tryNextServer();
        return;
    }
    m_result.sample = belief->believed.sample;
    m_result.server = QString::fromStdString(belief->believed.server);
    m_result.confirmedBy = QString::fromStdString(belief->confirmedBy);
    finish();
}

// Not limited by KeptProblems, as it is called at most once for each server tried.
void SntpTimeCheck::tell(const QString &problem)
{
    m_result.said << problem;
    ++m_result.problems;
}

void SntpTimeCheck::finish()
{
    // The servers far off that no other confirmed come first: they are what the user should
    // know of.
    QStringList doubted;
    for (const std::string &said : m_belief.unconfirmed())
        doubted << QString::fromStdString(said);
    m_result.said = doubted + m_result.said;
    m_result.problems += static_cast<int>(doubted.size());
    m_belief = {};
    m_wait.stop();
    closeSocket();
    // Cleared, and m_done emptied, before the call, so that a check() started from within the
    // callback is accepted and keeps its own `done`.
    m_running = false;
    if (const Done done = std::exchange(m_done, {}))
        done(m_result);
}
