#pragma once

#include "clock/offset_belief.h"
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
// shortest round trip kept, believed as kestrova::sntp::OffsetBelief says (an offset beyond
// an hour only once the next servers confirm it). A server silent for a second is skipped.
// A reply is used only from the address and port asked and once it passes every check of
// the protocol (kestrova::sntp::readReply); anything else is ignored, and counted: the
// first few said. A flood of replies is read a few at a time, the window drawing between.
// Nothing is sent to anyone but the servers given.
class SntpTimeCheck : public QObject, public TimeCheck {
public:
    SntpTimeCheck();
    ~SntpTimeCheck() override;

    bool check(const std::vector<TimeServer> &servers, Done done) override;

    static constexpr int Exchanges = 4;
    static constexpr int ServerWaitMs = 1000;
    // The most replies read at a turn of the event loop.
    static constexpr int RepliesAtATurn = 32;

private:
    void tryNextServer();
    void useAddress(const QHostAddress &address);
    void sendRequest();
    void readReplies();
    void serverSilent();
    void serverDone();
    void finish();
    // A server's problem, said; a reply ignored, counted, and said while fewer than
    // KeptProblems were (its words made only then: a flood costs no more than its count).
    void tell(const QString &problem);
    template <typename Words>
    void tellIgnored(const Words &words)
    {
        if (m_ignoredSaid < KeptProblems) {
            m_result.said << words();
            ++m_ignoredSaid;
        }
        ++m_result.problems;
    }
    // Its signals may be under way: it goes once they are handled.
    void closeSocket();

    QUdpSocket *m_socket = nullptr;
    QTimer m_wait;
    std::vector<TimeServer> m_servers;
    std::size_t m_next = 0;
    TimeServer m_server;
    QHostAddress m_address;
    int m_lookup = -1;       // the name being looked up
    int m_exchanged = 0;     // the exchanges with the server being tried
    bool m_answered = false; // anything came from it, used or not
    int m_ignoredSaid = 0;
    kestrova::sntp::Timestamp m_sentStamp;
    kestrova::sntp::Clock m_sentAt{};
    std::vector<kestrova::sntp::Sample> m_samples;
    kestrova::sntp::OffsetBelief m_belief;
    Result m_result;
    Done m_done; // the caller of check() waiting for this one
    bool m_running = false;
};
