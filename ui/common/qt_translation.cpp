/*
 * Loads Qt's Chinese texts from the first folder that has them and installs them.
 */
#include "ui/common/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installQtChineseTranslation(QCoreApplication &application)
{
    // Installing does not pass ownership, so the application is made the parent and keeps the
    // translator alive.
    auto *translator = new QTranslator(&application);
    const QString name = QStringLiteral("qtbase_zh_CN");
    for (const QString &folder : {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(name, folder))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}
