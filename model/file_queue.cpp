#include "model/file_queue.h"

#include <QMetaObject>
#include <QtGlobal>

namespace {

// Short enough to pass for no wait at all, long enough for a save on a healthy disk. Tests
// that look at a command's outcome at once, on a machine that may be busy, wait as long as
// KESTROVA_DISK_WAIT_MS says.
std::chrono::milliseconds waitedFor()
{
    static const std::chrono::milliseconds waited = [] {
        bool given = false;
        const int ms = qEnvironmentVariableIntValue("KESTROVA_DISK_WAIT_MS", &given);
        return std::chrono::milliseconds(given ? ms : 40);
    }();
    return waited;
}

} // namespace

bool FileQueue::Piece::waitFor(std::chrono::milliseconds most)
{
    std::unique_lock lock(mutex);
    return ready.wait_for(lock, most, [this] { return done; });
}

void FileQueue::Piece::wait()
{
    std::unique_lock lock(mutex);
    ready.wait(lock, [this] { return done; });
}

FileQueue::FileQueue(QObject *parent) : QObject(parent) { m_thread.setMaxThreadCount(1); }

FileQueue::~FileQueue() { finishAll(); }

void FileQueue::enqueue(Command command)
{
    m_waiting.push_back(std::move(command));
    startNext();
}

Outcome FileQueue::answer(std::function<void(const Answered &, const Finished &)> command, Answered later)
{
    struct Answer {
        std::optional<Outcome> now;
        bool returned = false;
    };
    const auto answer = std::make_shared<Answer>();
    waitForALookUnderWay();
    enqueue([answer, command = std::move(command), later = std::move(later)](const Finished &finished) {
        command(
            [answer, later](const Outcome &outcome) {
                if (answer->returned)
                    later(outcome);
                else
                    answer->now = outcome;
            },
            finished);
    });
    answer->returned = true;
    return answer->now.value_or(Outcome::success());
}

// A look at another program's change runs without anyone waiting for it, and may have been
// set off by the store's own last write (on Windows the watch tells of it late): a command of
// the user's that comes meanwhile waits for it as briefly as for its own pieces, so that a
// healthy disk still answers the user at once.
void FileQueue::waitForALookUnderWay()
{
    const std::shared_ptr<Piece> piece = m_piece;
    if (piece && piece->waiting == Waiting::Not && piece->waitFor(waitedFor()))
        handOver(piece);
}

void FileQueue::startNext()
{
    if (m_starting)
        return;
    m_starting = true;
    while (!m_busy && !m_waiting.empty()) {
        const Command command = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_busy = true;
        command([this] {
            m_busy = false;
            // Within startNext the loop goes on; from an event, the next starts here.
            startNext();
            if (idle())
                emit idleAgain();
        });
    }
    m_starting = false;
}

void FileQueue::startPiece(const std::shared_ptr<Piece> &piece, std::function<void()> work, Waiting waiting)
{
    m_piece = piece;
    piece->waiting = waiting;
    m_thread.start([this, piece, work = std::move(work)]() mutable {
        work();
        {
            const std::lock_guard lock(piece->mutex);
            piece->done = true;
        }
        piece->ready.notify_all();
        // Dropped unheard when the queue is gone; it then handed the outcome over itself.
        QMetaObject::invokeMethod(
            this, [this, piece] { handOver(piece); }, Qt::QueuedConnection);
    });
    if (waiting == Waiting::Briefly && piece->waitFor(waitedFor()))
        handOver(piece);
}

void FileQueue::handOver(const std::shared_ptr<Piece> &piece)
{
    if (!piece->handOver)
        return;
    if (m_piece == piece)
        m_piece.reset();
    const std::function<void()> step = std::exchange(piece->handOver, {});
    step();
}

void FileQueue::finishAll()
{
    while (m_piece || !m_waiting.empty()) {
        if (const std::shared_ptr<Piece> piece = m_piece) {
            piece->wait();
            handOver(piece);
        } else if (m_busy) {
            break; // a command that waits on no piece: none does
        } else {
            startNext();
        }
    }
    m_thread.waitForDone();
}
