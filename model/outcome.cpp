/*
 * Joins two messages, adding the blank line only when both have text.
 */
#include "model/outcome.h"

QString joinedMessages(const QString &first, const QString &second)
{
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    return first + QStringLiteral("\n\n") + second;
}
