#include "app/desktop_identity.h"
#include "app/program.h"
#include "app/single_instance.h"
#include "model/data_folder.h"
#include "model/spreadsheet_files.h"
#include "storage/folder_lock.h"
#include "ui/common/message_boxes.h"
#include "ui/common/qt_translation.h"

#include <QApplication>
#include <QDir>

#include <csignal>
#include <iostream>

int main(int argc, char *argv[])
{
#ifdef SIGXFSZ
    // A write past the file size limit then fails and is reported like a full disk,
    // instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication application(argc, argv);
    applyDesktopIdentity();
    if (!installQtChineseTranslation(application))
        std::cerr << "kestrova: Qt's Chinese translation was not found; its own dialogs speak English\n";

    const SingleInstanceGuard guard("Qelvo2019");
    if (!guard.error().empty())
        std::cerr << "kestrova: cannot tell whether another copy runs: " << guard.error() << '\n';
    // A copy with another home or runtime folder may still share the data folder.
    const DataFolder dataFolder = DataFolder::standard();
    const bool firstStart = !QDir(dataFolder.path()).exists();
    QDir().mkpath(dataFolder.path());
    DataFolderLock folderLock(fileSystemPath(dataFolder.lockFile()));
    if (!folderLock.error().empty())
        std::cerr << "kestrova: cannot tell whether another copy uses the data folder: " << folderLock.error() << '\n';
    if (guard.alreadyExists() || folderLock.heldByAnother()) {
        showMessageBox(nullptr, QMessageBox::NoIcon, QStringLiteral("提示"),
                       QStringLiteral("您的手指不要乱点了，该程序已经在运行！"));
        return 0;
    }

    // The lock is looked at again before every write: one deleted meanwhile is taken afresh,
    // and while another copy holds it, or none can be taken, nothing is written.
    Program program(dataFolder, [&folderLock, &dataFolder] {
        const std::string problem = folderLock.confirm();
        if (problem.empty())
            return QString();
        return describeFileProblem(dataFolder.path(), QString::fromStdString(problem) +
                                                          QStringLiteral("；为免两个副本写同一份文件，没有保存。"));
    });
    if (firstStart)
        program.form().sayWhatToDoFirst();
    program.form().show();
    QApplication::exec();
    return 0;
}
