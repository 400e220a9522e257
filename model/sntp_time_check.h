#pragma once

#include "clock/sntp.h"
#include "model/time_check.h"
#include "model/time_server.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <vector>

class QUdpSocket;

// Measures how far this computer's clock is off, by the simple network time protocol:
// asynchronously, so that the window that asked goes on drawing. The servers are tried in
// their order; with the first that answers, four exchanges are made and the one with the
// shortest round trip kept. A server silent for a second is skipped. A reply is used only
// from the address and port asked and once it passes every check of the protocol
// (kestrova::sntp::readReply); anything else is ignored, and said. Nothing is sent to
// anyone but the servers given.
class SntpTimeCheck : public QObject, public TimeCheck {
public:
    SntpTimeCheck();
    ~SntpTimeCheck() override;

    bool check(const std::vector<TimeServer> &servers, Done done) override;

    static constexpr int Exchanges = 4;
    static constexpr int ServerWaitMs = 1000;

private:
    void tryNextServer();
    void useAddress(const QHostAddress &address);
    void sendRequest();
    void readReplies();
    void serverSilent();
    void serverDone();
    void finish();
    // Its signals may be under way: it goes once they are handled.
    void closeSocket();

    QUdpSocket *m_socket = nullptr;
    QTimer m_wait;
    std::vector<TimeServer> m_servers;
    std::size_t m_next = 0;
    TimeServer m_server;
    QHostAddress m_address;
    int m_lookup = -1;   // the name being looked up
    int m_exchanged = 0; // the exchanges with the server being tried
    kestrova::sntp::Timestamp m_sentStamp;
    kestrova::sntp::Clock m_sentAt{};
    std::vector<kestrova::sntp::Sample> m_samples;
    Result m_result;
    Done m_done; // the caller of check() waiting for this one
    bool m_running = false;
};
