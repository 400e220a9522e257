// The file queue's order of commands, without a store: a look nobody waits for and a command
// of the user's that comes while it is under way.

#include "model/file_queue.h"

#include <QTest>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

class FileQueueTest : public QObject {
    Q_OBJECT

private slots:
    void aCommandThatComesDuringALookIsAnsweredAtOnceAfterIt();
};

// On Windows the watch tells of the store's own write late, and the look it sets off is under
// way when the user presses OK: the user's command must still come back with its outcome, not
// wait for an event after the click has returned.
void FileQueueTest::aCommandThatComesDuringALookIsAnsweredAtOnceAfterIt()
{
    FileQueue queue;
    std::vector<std::string> steps;
    queue.enqueue([&](const FileQueue::Finished &finished) {
        queue.offThread(
            [] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20)); // reading another's file
                return 0;
            },
            [&steps, finished](int) {
                steps.emplace_back("look");
                finished();
            },
            FileQueue::Waiting::Not);
    });
    QVERIFY(!queue.idle());

    bool toldLater = false;
    const Outcome outcome = queue.answer(
        [&](const FileQueue::Answered &done, const FileQueue::Finished &finished) {
            queue.offThread([] { return std::string("saved"); },
                            [&steps, done, finished](const std::string &what) {
                                steps.push_back(what);
                                done(Outcome::failure(QStringLiteral("the save's own outcome")));
                                finished();
                            });
        },
        [&](const Outcome &) { toldLater = true; });

    QCOMPARE(outcome.message, QStringLiteral("the save's own outcome"));
    QCOMPARE(steps, (std::vector<std::string>{"look", "saved"}));
    QVERIFY(queue.idle());
    QCoreApplication::processEvents();
    QVERIFY(!toldLater);
}

QTEST_GUILESS_MAIN(FileQueueTest)
#include "file_queue_test.moc"
