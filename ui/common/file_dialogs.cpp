#include "ui/common/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {
FileChooser &chooser()
{
    static FileChooser current;
    return current;
}

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
} // namespace

QString chooseFileToOpen(QWidget *parent, const QString &caption, const QString &filter)
{
    if (chooser())
        return chooser()();
    return QFileDialog::getOpenFileName(parent, caption, documentsFolder(), filter);
}

QString chooseFileToSave(QWidget *parent, const QString &caption, const QString &suggestedName, const QString &filter)
{
    if (chooser())
        return chooser()();
    return QFileDialog::getSaveFileName(parent, caption, QDir(documentsFolder()).filePath(suggestedName), filter);
}

void setFileChooser(FileChooser newChooser) { chooser() = std::move(newChooser); }
