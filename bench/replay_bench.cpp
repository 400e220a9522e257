// A real 40-second replay round at 1×: how often the display is drawn afresh and how far
// from 40.0 s after the start the round ends. Prints milliseconds; with --load, every core
// is kept busy by other threads meanwhile.
#include "model/data_folder.h"
#include "model/plan_settings.h"
#include "model/practice_store.h"
#include "model/settings_file.h"
#include "ui/replay/replay_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <thread>
#include <vector>

namespace {

// Work the compiler cannot leave out.
void spin(unsigned long &spins) { spins = spins * 6364136223846793005UL + 1442695040888963407UL; }

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const bool loaded = application.arguments().contains(QStringLiteral("--load"));

    std::atomic<bool> busy = loaded;
    std::vector<std::thread> load;
    for (unsigned i = 0; loaded && i < std::max(1U, std::thread::hardware_concurrency()); ++i)
        load.emplace_back([&busy] {
            unsigned long spins = 0;
            while (busy)
                spin(spins);
        });

    const QTemporaryDir data; // no plan, no record of the user's
    PracticeStore practice(DataFolder(data.path()).practiceFile());
    SettingsFile settingsFile(DataFolder(data.path()).settingsFile());
    PlanSettingsStore settings(settingsFile);
    ReplayWindow window(practice, settings);
    window.setMonths(kestrova::MonthTable());
    window.show();
    QElapsedTimer clock;
    std::vector<double> shown;
    double ended = 0;
    QObject::connect(&window, &ReplayWindow::clockShown,
                     [&] { shown.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6); });
    QObject::connect(&window, &ReplayWindow::roundEnded, [&] {
        ended = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        QApplication::quit();
    });
    clock.start();
    window.findChild<QPushButton *>(QStringLiteral("btnReplayStart"))->click();
    QApplication::exec();
    busy = false;
    for (std::thread &thread : load)
        thread.join();

    std::vector<double> intervals;
    for (std::size_t i = 1; i < shown.size(); ++i)
        intervals.push_back(shown[i] - shown[i - 1]);
    std::sort(intervals.begin(), intervals.end());
    std::cout << "replay at 1x" << (loaded ? ", every core busy" : "") << ": " << shown.size()
              << " updates, interval median " << intervals[intervals.size() / 2] << " ms, p99 "
              << intervals[intervals.size() * 99 / 100] << " ms, max " << intervals.back() << " ms; the round ended "
              << ended - 40000 << " ms after 40.0 s\n";
    return 0;
}
