// The real window under the window probe, started as the program starts it.
//
//   kestrova_probe [ROUNDS [DATA_FOLDER]]   months from DATA_FOLDER/months.csv, else none
#include "app/desktop_identity.h"
#include "bench/window_probe.h"
#include "ui/tform1.h"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    applyDesktopIdentity();
    const QTemporaryDir noMonths;
    TForm1 form(nullptr, argc > 2 ? QString::fromLocal8Bit(argv[2]) : noMonths.path());
    return runWindowProbe(form, viewCommands(form), argc > 1 ? std::atoi(argv[1]) : 0);
}
