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
#ifdef Q_OS_WIN
    // Windows takes the window's icon from the executable's icon resource (app/windows/).
#else
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kestrova.svg")));
#endif
}
