#include "app/desktop_identity.h"

#include <QApplication>
#include <QIcon>

void applyDesktopIdentity()
{
    QApplication::setApplicationVersion(QStringLiteral(KESTROVA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTROVA_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kestrova.svg")));
}
