/*
 * Builds paths by joining file names to the folder; nothing here creates it.
 */
#include "model/data_folder.h"

#include <QDir>
#include <QStandardPaths>

DataFolder DataFolder::standard()
{
    return DataFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString DataFolder::file(const QString &name) const { return QDir(m_path).filePath(name); }
