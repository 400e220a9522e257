#pragma once

#include "change_notifier.h"

#include <string>
#include <vector>

namespace kestrova {

// The lines of the summary list box.
class SummaryList {
public:
    void setObserver(ChangeObserver *observer) { m_notifier.setObserver(observer); }

    void clear();
    void append(std::string line);
    const std::vector<std::string> &lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
    ChangeNotifier m_notifier;
};

} // namespace kestrova
