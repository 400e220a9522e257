/*
 * Escapes the text before adding its own line breaks, which would otherwise be escaped too.
 */
#include "ui/common/plain_text_tooltip.h"

QString plainTextToolTip(const QString &text)
{
    return QStringLiteral("<p style='white-space:pre'>%1</p>")
        .arg(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}
