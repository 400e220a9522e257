#pragma once

// A time server of a test's own on 127.0.0.1, answering each request as the test says:
// good replies from a clock of its choosing, garbage, replies to another request, replies
// from another port, or silence. Nothing a test sends leaves this machine.

#include "clock/sntp.h"
#include "model/time_server.h"

#include <QByteArray>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <chrono>
#include <functional>
#include <vector>

using kestrova::sntp::systemNow;

// What a server answers to a request: the datagrams it sends back, none for silence.
using Answer = std::function<std::vector<QByteArray>(const kestrova::sntp::Timestamp &origin)>;

// A reply of a server whose clock reads `serverNow`; the first byte and the stratum as given.
inline QByteArray replyOf(const kestrova::sntp::Timestamp &origin, kestrova::sntp::Clock serverNow,
                          std::uint8_t first = 0x24, std::uint8_t stratum = 2)
{
    QByteArray bytes(48, '\0');
    bytes[0] = static_cast<char>(first);
    bytes[1] = static_cast<char>(stratum);
    const auto put = [&bytes](int at, const kestrova::sntp::Timestamp &timestamp) {
        for (int byte = 0; byte < 4; ++byte) {
            bytes[at + byte] = static_cast<char>(timestamp.seconds >> (24 - 8 * byte));
            bytes[at + 4 + byte] = static_cast<char>(timestamp.fraction >> (24 - 8 * byte));
        }
    };
    put(24, origin);
    put(32, kestrova::sntp::timestampOf(serverNow));
    put(40, kestrova::sntp::timestampOf(serverNow));
    return bytes;
}

class FakeServer : public QObject {
public:
    explicit FakeServer(Answer answer) : m_answer(std::move(answer))
    {
        m_socket.bind(QHostAddress::LocalHost, 0);
        m_elsewhere.bind(QHostAddress::LocalHost, 0);
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
            while (m_socket.hasPendingDatagrams()) {
                const QNetworkDatagram request = m_socket.receiveDatagram();
                ++m_requests;
                const QByteArray bytes = request.data();
                kestrova::sntp::Timestamp origin;
                for (int byte = 0; byte < 4 && bytes.size() >= 48; ++byte) {
                    origin.seconds = (origin.seconds << 8) | static_cast<std::uint8_t>(bytes[40 + byte]);
                    origin.fraction = (origin.fraction << 8) | static_cast<std::uint8_t>(bytes[44 + byte]);
                }
                for (const QByteArray &reply : m_answer(origin)) {
                    // A reply starting with "elsewhere" comes from another port of the host.
                    if (reply.startsWith("elsewhere"))
                        m_elsewhere.writeDatagram(reply.mid(9), request.senderAddress(), request.senderPort());
                    else
                        m_socket.writeDatagram(reply, request.senderAddress(), request.senderPort());
                }
            }
        });
    }
    TimeServer server() const { return {QStringLiteral("127.0.0.1"), m_socket.localPort()}; }
    int requests() const { return m_requests; }

private:
    Answer m_answer;
    QUdpSocket m_socket;
    QUdpSocket m_elsewhere;
    int m_requests = 0;
};
