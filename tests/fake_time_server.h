#pragma once

// A time server of a test's own on 127.0.0.1, answering each request as the test says:
// good replies from a clock of its choosing, garbage, replies to another request, replies
// from another port, or silence. Nothing a test sends leaves this machine.

#include "clock/sntp.h"
#include "model/time_server.h"

#include <QByteArray>
#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using kestrova::sntp::systemNow;

// What a server answers to a request: the datagrams it sends back, none for silence.
using Answer = std::function<std::vector<QByteArray>(const kestrova::sntp::Timestamp &origin)>;

// `bytes` with the 32-bit word at `at` (big-endian) set to `word`.
inline QByteArray withWord(QByteArray bytes, int at, std::uint32_t word)
{
    for (int byte = 0; byte < 4; ++byte)
        bytes[at + byte] = static_cast<char>(word >> (24 - 8 * byte));
    return bytes;
}

// A reply of a server whose clock reads `serverNow`, set by its reference 16 s before, no
// root delay or dispersion; the first byte and the stratum as given.
inline QByteArray replyOf(const kestrova::sntp::Timestamp &origin, kestrova::sntp::Clock serverNow,
                          std::uint8_t first = 0x24, std::uint8_t stratum = 2)
{
    QByteArray bytes(48, '\0');
    bytes[0] = static_cast<char>(first);
    bytes[1] = static_cast<char>(stratum);
    const auto put = [&bytes](int at, const kestrova::sntp::Timestamp &timestamp) {
        bytes = withWord(withWord(bytes, at, timestamp.seconds), at + 4, timestamp.fraction);
    };
    put(16, kestrova::sntp::timestampOf(serverNow - std::chrono::seconds(16)));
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

// A server on a thread of its own that answers each request with `junk` datagrams of 7
// bytes from its own port, a hundred a millisecond: the window's thread is left to the
// program under test. A QThread, not a thread Qt adopts: the data Qt keeps for the thread
// is then its object's, gone with it, whatever the socket left behind when the thread ended.
class FloodServer {
public:
    explicit FloodServer(int junk)
    {
        std::promise<quint16> bound;
        std::future<quint16> port = bound.get_future();
        m_thread.reset(QThread::create([this, junk, &bound] {
            QUdpSocket socket; // of this thread, which has no event loop: waited on instead
            socket.bind(QHostAddress::LocalHost, 0);
            bound.set_value(socket.localPort());
            while (!m_stop) {
                if (!socket.waitForReadyRead(50))
                    continue; // to see m_stop now and then
                while (socket.hasPendingDatagrams()) {
                    const QNetworkDatagram request = socket.receiveDatagram();
                    // In bursts, so that the client's buffer takes the most of them over a second.
                    for (int sent = 0; sent < junk && !m_stop; ++sent) {
                        socket.writeDatagram("garbage", 7, request.senderAddress(), request.senderPort());
                        if (sent % 100 == 99)
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                }
            }
        }));
        m_thread->start();
        m_port = port.get();
    }
    ~FloodServer()
    {
        m_stop = true;
        m_thread->wait();
    }
    FloodServer(const FloodServer &) = delete;
    FloodServer &operator=(const FloodServer &) = delete;

    TimeServer server() const { return {QStringLiteral("127.0.0.1"), m_port}; }

private:
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<QThread> m_thread;
};
