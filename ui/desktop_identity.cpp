/*
 * Sets the application-wide version, desktop file name and default window icon, the icon from an
 * embedded resource.
 */
#include "desktop_identity.h"

#include <QApplication>
#include <QIcon>

void applyDesktopIdentity()
{
    QApplication::setApplicationVersion(QStringLiteral(KESTROVA_VERSION));
    QGuiApplication::setDesktopFileName(QLatin1String(DesktopId));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kestrova.svg")));
}
