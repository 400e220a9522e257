#include "app/desktop_identity.h"

#include <QApplication>
#include <QIcon>

void applyDesktopIdentity()
{
    // Names the data folder too (~/.local/share/kestrova, %APPDATA%\kestrova), whatever
    // the executable is called.
    QApplication::setApplicationName(QStringLiteral("kestrova"));
    QApplication::setApplicationVersion(QStringLiteral(KESTROVA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTROVA_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kestrova.svg")));
}
