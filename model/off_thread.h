#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

#include <memory>
#include <optional>
#include <utility>

// Runs `work` (a write to the disk, which may take seconds on a slow disk) on a thread of
// its own and returns what it returned. A write done within a few hundredths of a second
// is simply waited for; past that the calling thread goes on handling its events, the
// user's input excepted: windows are drawn and timers run, while clicks and keys wait, not
// lost, until the work is done, so that no command starts in the middle of another.
template <typename Work>
auto offTheWindowThread(Work work) -> decltype(work())
{
    // Short enough to pass for no wait at all, long enough for a save on a healthy disk.
    constexpr int WaitedForMs = 40;
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return work();
    std::optional<decltype(work())> result;
    QEventLoop waiting;
    const std::unique_ptr<QThread> worker(QThread::create([&] { result.emplace(work()); }));
    QObject::connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    worker->start();
    if (!worker->wait(QDeadlineTimer(WaitedForMs))) {
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
        worker->wait();
    }
    return std::move(*result);
}
