#pragma once

#include <QString>

#include <optional>

// A time server the day window asks: a host name or address and a UDP port.
struct TimeServer {
    QString host;
    quint16 port = 123;
    bool operator==(const TimeServer &) const = default;
};

// "host" or "host:port" (an IPv6 address in brackets with a port: "[::1]:123"), blanks
// around it ignored; none for what is neither.
std::optional<TimeServer> timeServerOf(const QString &line);
// The server as a line reads it: the port only when it is not the standard 123.
QString lineOf(const TimeServer &server);
