#include "model/time_server.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A host name as the name system has them: labels of letters, digits and inner hyphens, 63
// characters at most, 253 in all; the last not all digits (a name of digits and dots is an
// address, and only four numbers of 0 to 255 are one).
bool isHost(const QString &name)
{
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QStringList labels = name.split(QLatin1Char('.'));
    if (name.size() > 253 ||
        !std::all_of(labels.begin(), labels.end(), [](const QString &part) { return label.match(part).hasMatch(); }))
        return false;
    if (!digits.match(labels.back()).hasMatch())
        return true;
    return labels.size() == 4 && std::all_of(labels.begin(), labels.end(), [](const QString &part) {
               return digits.match(part).hasMatch() && part.size() <= 3 && part.toInt() <= 255;
           });
}

} // namespace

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
    if (!match.captured(4).isEmpty() && !isHost(server.host))
        return std::nullopt;
    return server;
}

QString lineOf(const TimeServer &server)
{
    if (server.port == 123)
        return server.host;
    return server.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(server.host).arg(server.port)
                                                  : QStringLiteral("%1:%2").arg(server.host).arg(server.port);
}
