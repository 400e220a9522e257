/*
 * Shows the program's modal messages and questions, and works out the title they carry. The public
 * calls all end in ask(), which either opens a real QMessageBox or, when an answerer has been set,
 * hands it the content and takes its reply instead. That answerer is one value shared by the whole
 * process, so setting it affects every later box until it is replaced.
 */
#include "ui/message_boxes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
MessageBoxAnswerer &answerer()
{
    static MessageBoxAnswerer current;
    return current;
}
} // namespace

// Keeps what precedes the first dot and lowers all but the first character, which stays as it is:
// "PriceTool.v2.exe" becomes "Pricetool".
QString titleFromExecutableName(const QString &fileName)
{
    const QString name = fileName.section(QLatin1Char('.'), 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle()
{
    return titleFromExecutableName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

QString withClosingFullStop(const QString &message)
{
    // The comparison is by character code. Text ending in a letter, a digit or a Chinese character
    // gets a full stop; text ending in '.', '!' or ')' is returned unchanged.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

namespace {

QMessageBox::StandardButton ask(QWidget *parent, const MessageBoxContent &content, QMessageBox::StandardButtons buttons)
{
    // The answerer receives the icon, caption and text but not the buttons, so it has to know
    // which replies make sense.
    if (answerer())
        return answerer()(content);
    QMessageBox box(content.icon, content.caption, content.text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void showMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    ask(parent, {icon, caption, text}, QMessageBox::Ok);
}

bool confirm(QWidget *parent, const QString &question)
{
    // Anything but Yes counts as a refusal.
    return ask(parent, {QMessageBox::Question, applicationTitle(), question}, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void showPlainMessage(QWidget *parent, const QString &text)
{
    showMessageBox(parent, QMessageBox::NoIcon, applicationTitle(), text);
}

void showErrorMessage(QWidget *parent, const QString &message)
{
    showMessageBox(parent, QMessageBox::Critical, applicationTitle(), withClosingFullStop(message));
}

// Passing an empty answerer brings the real boxes back.
void setMessageBoxAnswerer(MessageBoxAnswerer newAnswerer) { answerer() = std::move(newAnswerer); }
