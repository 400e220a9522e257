#include "ui/common/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
FileChooser &chooser()
{
    static FileChooser current;
    return current;
}

} // namespace

// A folder that does not exist would leave the dialog in the home folder with the missing
// folder's name typed in.
QString fileChooserStartFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString chooseFileToOpen(QWidget *parent, const QString &caption, const QString &filter)
{
    if (chooser())
        return chooser()();
    return QFileDialog::getOpenFileName(parent, caption, fileChooserStartFolder(), filter);
}

QString chooseFileToSave(QWidget *parent, const QString &caption, const QString &suggestedName, const QString &filter)
{
    if (chooser())
        return chooser()();
    return QFileDialog::getSaveFileName(parent, caption, QDir(fileChooserStartFolder()).filePath(suggestedName),
                                        filter);
}

void setFileChooser(FileChooser newChooser) { chooser() = std::move(newChooser); }
