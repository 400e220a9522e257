#pragma once

#include "grid/change_notifier.h"

#include <string>
#include <vector>

namespace kestrova {

// The lines of the summary list box. Like the grid, it tells its view of a change when the
// outermost update bracket closes; clear and append bracket themselves.
class SummaryList {
public:
    void setObserver(ChangeObserver *observer) { m_notifier.setObserver(observer); }

    void beginUpdate() { m_notifier.begin(); }
    void endUpdate() { m_notifier.end(); }

    void clear();
    void append(std::string line);
    const std::vector<std::string> &lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
    ChangeNotifier m_notifier;
};

} // namespace kestrova
