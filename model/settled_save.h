#pragma once

#include "model/file_queue.h"
#include "model/kept_file.h"
#include "model/outcome.h"

#include <functional>
#include <variant>

// The one way a store saves its file: written unless another program changed the file since
// it was last read or written here; when it did, the other version is settled by the store
// (merged, loaded or kept aside) and the save tried again, a few times at most. The writes
// run off the window's thread (see FileQueue), the store's steps on it.
struct SettledSave {
    // One try: `write` runs off the window's thread; `written` on it with what that came to.
    struct Attempt {
        std::function<KeptFile::Saved()> write;
        std::function<void(const KeptFile::Saved &)> written;
    };
    // What the store writes now, made afresh for each try; an outcome instead when there is
    // nothing to write (nothing pending, a command refused).
    std::function<std::variant<Outcome, Attempt>()> attempt;
    // Settles another program's version of the file, then calls `settled`: done when the
    // save goes on, with what to tell.
    using Settled = std::function<void(const Outcome &settled)>;
    std::function<void(const Settled &settled)> settle;
};

// Runs `save` within a command of `queue`; `done` with what it came to.
void saveSettled(FileQueue &queue, SettledSave save, std::function<void(const Outcome &)> done);
