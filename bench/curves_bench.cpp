// The price curves with a full grid of 24 months: opening the window until its first
// frame is painted, and one redraw of the picture. Prints milliseconds, median of runs.
#include "analysis/workspace.h"
#include "month_fixtures.h"
#include "ui/curves_widget.h"
#include "ui/curves_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <iostream>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    // The list is sorted as a copy, so the caller's order stays. It must not be empty: the middle
    // is read unchecked, index 5 of 11 runs or 50 of 101.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    kestrova::Workspace workspace(tableOf(kestrova::MonthTable::Capacity));
    workspace.markByValue("89500", true);

    std::vector<double> opening;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Built inside the timed span, so construction counts; the window is destroyed at the end
        // of each run, after the time is taken.
        CurvesWindow window(workspace);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        // Handles events still queued after the exposure, such as a pending paint, before the
        // timer is read.
        QCoreApplication::processEvents();
        opening.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }

    CurvesWindow window(workspace);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    auto *plot = window.findChild<CurvesWidget *>();
    QImage target(plot->size() * plot->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> redraws;
    for (int run = 0; run < 101; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Paints straight into the image, within the call, so no wait for the screen is timed; the
        // image is allocated once, before the loop.
        plot->render(&target);
        redraws.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::cout << "curves, 24 months: opening " << median(opening) << " ms (target 30), redraw " << median(redraws)
              << " ms (target 2)\n";
    return 0;
}
