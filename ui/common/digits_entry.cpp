/*
 * Builds a line edit that limits both which characters and how many it takes, sized from its own
 * font.
 */
#include "ui/common/digits_entry.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

QLineEdit *digitsEntry(QWidget *parent, const char *name, int digits, const QString &accessibleName)
{
    auto *entry = new QLineEdit(parent);
    entry->setObjectName(QLatin1String(name));
    // For 4 digits the pattern is [0-9]{0,4}; zero is allowed so the box can be emptied.
    entry->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), entry));
    entry->setMaxLength(digits);
    // Digits only: composed text from an input method would bypass the validator's keys.
    entry->setAttribute(Qt::WA_InputMethodEnabled, false);
    entry->setAccessibleName(accessibleName);
    QFont font = entry->font();
    font.setPixelSize(20);
    entry->setFont(font);
    // Measured after the font is set, with two digits' width to spare.
    entry->setFixedWidth(entry->fontMetrics().horizontalAdvance(QString(digits + 2, QLatin1Char('0'))));
    return entry;
}
