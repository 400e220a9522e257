#include "model/settled_save.h"

#include <memory>

namespace {

// A file another program writes while it is being saved is settled as one written before,
// and the save tried again; a few times at most.
constexpr int MostAttempts = 3;

struct Saving {
    FileQueue &queue;
    SettledSave save;
    std::function<void(const Outcome &)> done;
};

// `said`: what settling told on the way.
Outcome after(const Outcome &said, const Outcome &outcome)
{
    return {outcome.done, joinedMessages(said.message, outcome.message), outcome.warning || said.warning};
}

void attempt(const std::shared_ptr<Saving> &saving, int attempt, const Outcome &said)
{
    auto tried = saving->save.attempt();
    if (auto *outcome = std::get_if<Outcome>(&tried)) {
        saving->done(after(said, *outcome));
        return;
    }
    auto attempted = std::get<SettledSave::Attempt>(std::move(tried));
    saving->queue.offThread(std::move(attempted.write), [saving, attempt, said, written = std::move(attempted.written)](
                                                            const KeptFile::Saved &saved) {
        written(saved);
        if (!saved.changedOutside || attempt == MostAttempts) {
            saving->done(after(said, saved));
            return;
        }
        saving->save.settle([saving, attempt, said](const Outcome &settled) {
            const Outcome all = after(said, settled);
            if (settled.done)
                ::attempt(saving, attempt + 1, all);
            else
                saving->done(Outcome::failure(all.message));
        });
    });
}

} // namespace

void saveSettled(FileQueue &queue, SettledSave save, std::function<void(const Outcome &)> done)
{
    attempt(std::make_shared<Saving>(Saving{queue, std::move(save), std::move(done)}), 1, Outcome::success());
}
