// The windows beside the main window, with a full grid of 24 months: opening the price
// curves until their first frame is painted and one redraw of the picture; opening the
// rise table and the plan test until their first frame. Prints milliseconds, median of runs.
#include "grid/workspace.h"
#include "model/plan_settings.h"
#include "model/settings_file.h"
#include "month_fixtures.h"
#include "ui/curves/curves_widget.h"
#include "ui/curves/curves_window.h"
#include "ui/plan_test/plan_test_window.h"
#include "ui/rise/rise_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

// Milliseconds from making a window until its first frame is painted, median of 11 runs;
// negative when a window never showed.
template <typename MakeWindow>
double openingTime(const MakeWindow &makeWindow)
{
    std::vector<double> opening;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer timer;
        timer.start();
        const std::unique_ptr<QWidget> window = makeWindow();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return -1;
        QCoreApplication::processEvents();
        opening.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return median(opening);
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    kestrova::Workspace workspace(tableOf(kestrova::MonthTable::Capacity));
    workspace.markByValue("89500", true);
    const QTemporaryDir settingsFolder;
    SettingsFile settingsFile(settingsFolder.filePath(QStringLiteral("kestrova.ini")));
    PlanSettingsStore settings(settingsFile);

    const double curvesOpening = openingTime([&] { return std::make_unique<CurvesWindow>(workspace); });
    const double riseOpening = openingTime([&] {
        auto window = std::make_unique<RiseWindow>(settings);
        window->setMonths(workspace.table());
        return window;
    });
    const double planTestOpening = openingTime([&] {
        auto window = std::make_unique<PlanTestWindow>(settings);
        window->setMonths(workspace.table());
        return window;
    });
    if (curvesOpening < 0 || riseOpening < 0 || planTestOpening < 0)
        return 1;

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
        plot->render(&target);
        redraws.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::cout << "curves, 24 months: opening " << curvesOpening << " ms (target 30), redraw " << median(redraws)
              << " ms (target 2)\n"
              << "rise table, 24 months: opening " << riseOpening << " ms (target one frame, 16.7 ms)\n"
              << "plan test, 24 months: opening " << planTestOpening << " ms\n";
    return 0;
}
