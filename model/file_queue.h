#pragma once

#include "model/outcome.h"

#include <QObject>
#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// A store's file work, off the window's thread: one command at a time, in the order they
// came, each made of pieces of work that run on a thread of the queue's own while the
// command's own steps run on the owner's thread. A piece done within a few hundredths of a
// second is simply waited for (no event is handled meanwhile); past that the owner's
// thread goes on with its events and the piece's outcome comes back as one of them. A
// command that comes while another is under way waits its turn: none runs inside another.
class FileQueue : public QObject {
    Q_OBJECT

public:
    // Called once a command's last piece is done: the next command may start.
    using Finished = std::function<void()>;
    using Command = std::function<void(const Finished &)>;

    explicit FileQueue(QObject *parent = nullptr);
    // Finishes every command asked, waiting on the disk as long as it takes: what was
    // asked is never left unsaved.
    ~FileQueue() override;
    FileQueue(const FileQueue &) = delete;
    FileQueue &operator=(const FileQueue &) = delete;

    // Starts `command` now when nothing is under way, else once those before it finish.
    void enqueue(Command command);
    // Whether the owner's thread waits briefly for a piece: only when someone waits for the
    // command's outcome (a command of the user's), never for a look at another's change.
    enum class Waiting { Briefly, Not };
    // Within a command: runs `work` on the queue's thread; `done` with what it returned,
    // on the owner's thread (before this returns, when the work was quick and waited for).
    template <typename Work, typename Done>
    void offThread(Work work, Done done, Waiting waiting = Waiting::Briefly);

    // What a command answers: it calls `done` once with its outcome.
    using Answered = std::function<void(const Outcome &)>;
    // Runs `command` in its turn. Its outcome when it is done before this returns (a quick
    // disk, nothing before it but a quick look); else success, and `later` with the outcome
    // once it comes.
    Outcome answer(std::function<void(const Answered &done, const Finished &finished)> command, Answered later);

    // No command is under way or waiting.
    bool idle() const { return !m_busy && m_waiting.empty(); }
    // Runs every command asked to its end now, waiting on the disk without handling events.
    void finishAll();

signals:
    // The last command asked has finished.
    void idleAgain();

private:
    // A piece of work under way; its outcome is handed over once.
    struct Piece {
        std::mutex mutex;
        std::condition_variable ready;
        bool done = false;
        Waiting waiting = Waiting::Briefly;
        std::function<void()> handOver; // the owner's step with the work's outcome; empty once handed over
        bool waitFor(std::chrono::milliseconds most);
        void wait();
    };
    void startPiece(const std::shared_ptr<Piece> &piece, std::function<void()> work, Waiting waiting);
    void waitForALookUnderWay();
    void handOver(const std::shared_ptr<Piece> &piece);
    void startNext();

    QThreadPool m_thread;
    std::deque<Command> m_waiting;
    std::shared_ptr<Piece> m_piece; // the piece under way, until its outcome is handed over
    bool m_busy = false;            // a command is under way
    bool m_starting = false;        // commands are being started (a quick one may finish within)
};

template <typename Work, typename Done>
void FileQueue::offThread(Work work, Done done, Waiting waiting)
{
    using Result = decltype(work());
    auto result = std::make_shared<std::optional<Result>>();
    auto piece = std::make_shared<Piece>();
    piece->handOver = [result, done = std::move(done)]() mutable { done(std::move(**result)); };
    startPiece(
        piece, [result, work = std::move(work)]() mutable { result->emplace(work()); }, waiting);
}
