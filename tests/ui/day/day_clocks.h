#pragma once

// What the tests of 当天 in the whole program share: the kernel's own clock, past faketime,
// the clock's text as seconds of the day, and a UDP port of 127.0.0.1 nothing listens on.

#include <QString>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cmath>
#include <ctime>

// The seconds of Beijing's day now by the kernel's clock, asked directly: faketime shifts
// only what the C library asks.
inline double trueSecondsOfBeijingDay()
{
    timespec now{};
    syscall(SYS_clock_gettime, CLOCK_REALTIME, &now);
    const double beijing = static_cast<double>(now.tv_sec) + 8.0 * 3600.0 + static_cast<double>(now.tv_nsec) / 1e9;
    return std::fmod(beijing, 86400.0);
}

// "11:29:40.3" as seconds of the day.
inline double secondsOfDay(const QString &clock)
{
    const QStringList parts = clock.split(QLatin1Char(':'));
    return parts.size() != 3 ? -1.0 : parts[0].toInt() * 3600.0 + parts[1].toInt() * 60.0 + parts[2].toDouble();
}

// `a` − `b` on the circle of the day, in seconds.
inline double dayDifference(double a, double b) { return std::remainder(a - b, 86400.0); }

// A UDP port of 127.0.0.1 that nothing listens on: one the system just handed out and took back.
inline quint16 closedPort()
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const bool bound = ::bind(socket, reinterpret_cast<sockaddr *>(&address), size) == 0 &&
                       ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &size) == 0;
    ::close(socket);
    return bound ? ntohs(address.sin_port) : 0;
}
