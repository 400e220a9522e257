#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file the user picks to read, or to write; empty when they cancel. While a chooser is
// set (tests stand in for the user this way), it answers instead of a dialog.
QString chooseFileToOpen(QWidget *parent, const QString &caption, const QString &filter);
QString chooseFileToSave(QWidget *parent, const QString &caption, const QString &suggestedName, const QString &filter);

// Where the dialogs open: the documents folder, or the home folder where there is none.
QString fileChooserStartFolder();

using FileChooser = std::function<QString()>;
void setFileChooser(FileChooser chooser);
