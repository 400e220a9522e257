// The real window under the window probe, started as the program starts it.
//
//   kestrova_probe [ROUNDS [DATA_FOLDER [curves]]]   months from DATA_FOLDER/months.csv, else
//                                                     none; "curves": with the curves window open
#include "app/desktop_identity.h"
#include "app/program.h"
#include "bench/window_probe.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    applyDesktopIdentity();
    const QTemporaryDir noMonths;
    Program program(DataFolder(argc > 2 ? QString::fromLocal8Bit(argv[2]) : noMonths.path()));
    TForm1 &form = program.form();
    if (argc > 3 && QByteArray(argv[3]) == "curves")
        form.findChild<QAction *>(QStringLiteral("actPriceCurves"))->trigger();
    return runWindowProbe(form, viewCommands(form), argc > 1 ? std::atoi(argv[1]) : 0);
}
