#pragma once

#include "model/outcome.h"

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// The caption the platform gives message boxes when a program sets no title: the
// executable's file name cut at its first ".", all but the first character in lower case.
QString titleFromExecutableName(const QString &fileName);
QString applicationTitle();

// Adds the closing full stop an error message gets when its last character sorts after ".".
QString withClosingFullStop(const QString &message);

// A modal box with one OK button: Windows' own message box there, Qt's elsewhere.
void showMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text);

// The plain message dialog: no icon, the application's title as caption.
void showPlainMessage(QWidget *parent, const QString &text);

// How an error that ends a command is shown: a stop icon, the application's title as caption.
void showErrorMessage(QWidget *parent, const QString &message);

// Shows what a command said, if anything: a warning for a refusal or a failure, else a
// plain message.
void tellOutcome(QWidget *parent, const Outcome &outcome);
// The same for what a store says of itself (another program changed its file): over the
// window in front, or `fallback` when none of the program's is.
void tellInFront(QWidget *fallback, const QString &message, bool warning);

// A question with Yes and No, captioned with the application's title; true for Yes.
bool confirm(QWidget *parent, const QString &question);

// What a message box would show. While an answerer is set (tests stand in for the user
// this way), boxes go to it instead of the screen and it gives the button pressed.
struct MessageBoxContent {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
};
using MessageBoxAnswerer = std::function<QMessageBox::StandardButton(const MessageBoxContent &)>;
void setMessageBoxAnswerer(MessageBoxAnswerer answerer);
