#include "model/time_server.h"

#include <QRegularExpression>

std::optional<TimeServer> timeServerOf(const QString &line)
{
    static const QRegularExpression form(
        QStringLiteral("^(?:\\[([0-9A-Fa-f:.]+)\\](?::(\\d{1,5}))?|([0-9A-Fa-f]*:[0-9A-Fa-f:.]*)|"
                       "([A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?)(?::(\\d{1,5}))?)$"));
    const QRegularExpressionMatch match = form.match(line.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    TimeServer server;
    const QString port = match.captured(2).isEmpty() ? match.captured(5) : match.captured(2);
    if (!port.isEmpty()) {
        const int number = port.toInt();
        if (number < 1 || number > 65535)
            return std::nullopt;
        server.port = static_cast<quint16>(number);
    }
    for (const int part : {1, 3, 4}) {
        if (!match.captured(part).isEmpty())
            server.host = match.captured(part);
    }
    return server;
}

QString lineOf(const TimeServer &server)
{
    if (server.port == 123)
        return server.host;
    return server.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(server.host).arg(server.port)
                                                  : QStringLiteral("%1:%2").arg(server.host).arg(server.port);
}
