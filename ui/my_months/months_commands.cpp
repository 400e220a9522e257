#include "ui/my_months/months_commands.h"

#include "ui/common/clipboard_text.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/message_boxes.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QTimer>

namespace {

// The one local .csv file a drag carries, or empty.
QString droppedCsvFile(const QMimeData *data)
{
    if (!data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return {};
    const QString path = data->urls().front().toLocalFile();
    return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? path : QString();
}

} // namespace

MonthsCommands::MonthsCommands(MonthsStore &store, QWidget *mainWindow)
    : QObject(mainWindow), m_store(store), m_mainWindow(mainWindow)
{
    mainWindow->setAcceptDrops(true);
    mainWindow->installEventFilter(this);
    connect(&store, &MonthsStore::told, this, &MonthsCommands::tellInFront);
    // What was wrong with the stored months is told once the window shows.
    if (!store.startupProblem().isEmpty())
        QTimer::singleShot(0, this, [this] { tellInFront(m_store.startupProblem(), true); });
}

void MonthsCommands::importMonths()
{
    const QString path = chooseFileToOpen(m_mainWindow, QStringLiteral("导入月份"), QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty())
        importMonthsFrom(path);
}

void MonthsCommands::importMonthsFrom(const QString &path) { tell(m_store.importFrom(path)); }

void MonthsCommands::pasteMonths()
{
    const ClipboardText pasted = clipboardTextToPaste();
    if (!pasted.problem.isEmpty())
        tell(Outcome::failure(QStringLiteral("没有粘贴。\n\n") + pasted.problem));
    else
        tell(m_store.paste(pasted.text));
}

void MonthsCommands::removeImportedMonths()
{
    if (!confirm(m_mainWindow,
                 QStringLiteral("移除所有导入的月份，只留内置的月份？\n（月份文件保留为 months.csv.bak）")))
        return;
    tell(m_store.removeAll());
}

void MonthsCommands::tell(const Outcome &outcome) { tellOutcome(m_mainWindow, outcome); }

// What the months' owner tells may come from a command in any window, or from outside.
void MonthsCommands::tellInFront(const QString &message, bool warning)
{
    ::tellInFront(m_mainWindow, message, warning);
}

// A .csv file dropped on the main window is imported.
bool MonthsCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_mainWindow || (event->type() != QEvent::DragEnter && event->type() != QEvent::Drop))
        return QObject::eventFilter(watched, event);
    auto *drop = static_cast<QDropEvent *>(event);
    const QString path = droppedCsvFile(drop->mimeData());
    if (path.isEmpty())
        return false;
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        importMonthsFrom(path);
    return true;
}
