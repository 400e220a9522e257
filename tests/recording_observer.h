#pragma once

#include "grid/change_notifier.h"

#include <string>

// Records the change notifications a store sends, as "[" for about-to-change and "]" for changed.
struct RecordingObserver : kestrova::ChangeObserver {
    std::string log;
    void aboutToChange() override { log += '['; }
    void changed() override { log += ']'; }
};
