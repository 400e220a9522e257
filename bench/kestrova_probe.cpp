// The real window under the window probe.
#include "bench/window_probe.h"
#include "ui/tform1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TForm1 form;
    return runWindowProbe(form, viewCommands(form), argc > 1 ? std::atoi(argv[1]) : 0);
}
