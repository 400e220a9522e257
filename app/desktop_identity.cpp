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
    // Renderings of the desktop's scalable icon: loading them takes no SVG engine, which
    // would cost the start a plugin and a library.
    QIcon icon;
    for (const int size : {16, 32, 64, 256})
        icon.addFile(QStringLiteral(":/kestrova-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
#endif
}
