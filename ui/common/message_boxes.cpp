/*
 * Shows messages and questions and returns the button pressed. The public functions add a caption,
 * an icon and sometimes a full stop, then meet in ask, which picks the answerer if one is set,
 * else the native box on Windows or a QMessageBox elsewhere. The answerer is shared by the whole
 * program and stays until it is replaced.
 */
#include "ui/common/message_boxes.h"

#include <QApplication>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
MessageBoxAnswerer &answerer()
{
    static MessageBoxAnswerer current;
    return current;
}
} // namespace

// Cuts at the first dot, then lowers the rest: "MyTool.v2.exe" becomes "Mytool".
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
    // Compares character codes: letters, digits and Chinese characters come after "." and get one,
    // while "!", ")" and "." itself do not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

namespace {

#ifdef Q_OS_WIN
// Windows' own message box, as the program's users know it.
QMessageBox::StandardButton showNative(QWidget *parent, const MessageBoxContent &content,
                                       QMessageBox::StandardButtons buttons)
{
    // Buttons other than Yes are not looked at: with Yes the box offers Yes and No, without it
    // just OK.
    UINT flags = buttons.testFlag(QMessageBox::Yes) ? MB_YESNO : MB_OK;
    switch (content.icon) {
    case QMessageBox::Critical: flags |= MB_ICONERROR; break;
    case QMessageBox::Warning: flags |= MB_ICONWARNING; break;
    case QMessageBox::Question: flags |= MB_ICONQUESTION; break;
    case QMessageBox::Information: flags |= MB_ICONINFORMATION; break;
    case QMessageBox::NoIcon: break;
    }
    // The native box needs a top-level window as owner, so that this window is disabled while the
    // box is open.
    const HWND owner = parent ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
    const int answer = MessageBoxW(owner, reinterpret_cast<LPCWSTR>(content.text.utf16()),
                                   reinterpret_cast<LPCWSTR>(content.caption.utf16()), flags);
    // An answer other than Yes or No, including the 0 of a box that could not be shown, counts as
    // Ok.
    return answer == IDYES ? QMessageBox::Yes : answer == IDNO ? QMessageBox::No : QMessageBox::Ok;
}
#endif

QMessageBox::StandardButton ask(QWidget *parent, const MessageBoxContent &content, QMessageBox::StandardButtons buttons)
{
    if (answerer())
        return answerer()(content);
#ifdef Q_OS_WIN
    return showNative(parent, content, buttons);
#else
    QMessageBox box(content.icon, content.caption, content.text, buttons, parent);
    box.setTextFormat(Qt::PlainText); // texts may quote the user's files
    return static_cast<QMessageBox::StandardButton>(box.exec());
#endif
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

void setMessageBoxAnswerer(MessageBoxAnswerer newAnswerer) { answerer() = std::move(newAnswerer); }

void tellOutcome(QWidget *parent, const Outcome &outcome)
{
    // The warning flag is tested first, so a warning is shown even with an empty message; without
    // the flag, an empty message shows nothing.
    if (outcome.warning)
        showMessageBox(parent, QMessageBox::Warning, applicationTitle(), outcome.message);
    else if (!outcome.message.isEmpty())
        showPlainMessage(parent, outcome.message);
}

void tellInFront(QWidget *fallback, const QString &message, bool warning)
{
    // Null when no window of the program is active, for instance while the user works in another
    // program.
    QWidget *front = QApplication::activeWindow();
    tellOutcome(front ? front : fallback, {false, message, warning});
}
