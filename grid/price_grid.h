#pragma once

#include "grid/change_notifier.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova {

// Raised by a sub-item access before the first or past the last sub-item.
class ListIndexError : public std::out_of_range {
public:
    explicit ListIndexError(int index);
};

// One grid row: a caption under "时间" and sub-items, sub-item k belonging to month k + 1.
class GridRow {
public:
    const std::string &caption() const { return m_caption; }
    void setCaption(std::string caption) { m_caption = std::move(caption); }

    int subItemCount() const { return static_cast<int>(m_subItems.size()); }
    void appendSubItem(std::string text) { m_subItems.push_back(std::move(text)); }
    const std::string &subItem(int index) const;
    void putSubItem(int index, std::string text);

private:
    std::string m_caption;
    std::vector<std::string> m_subItems;
};

// The price grid: the program's working store, read back by the summaries and the marking.
// Rows are changed only inside an update bracket (or by clear and appendRow, which bracket
// themselves); a view learns of a change when the outermost bracket closes.
class PriceGrid {
public:
    void setObserver(ChangeObserver *observer) { m_notifier.setObserver(observer); }

    void beginUpdate() { m_notifier.begin(); }
    void endUpdate() { m_notifier.end(); }
    int updateDepth() const { return m_notifier.depth(); }

    void clear();
    GridRow &appendRow();
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const GridRow &row(int index) const;
    GridRow &row(int index);

    // The months the grid shows: every row of a view holds one sub-item per month.
    int monthCount() const { return m_rows.empty() ? 0 : m_rows.front().subItemCount(); }

    // The three rows every view ends with, addressed from the end.
    const GridRow &finalPriceRow() const { return row(rowCount() - 3); }
    GridRow &markRow() { return row(rowCount() - 2); }
    const GridRow &markRow() const { return row(rowCount() - 2); }

private:
    std::vector<GridRow> m_rows;
    ChangeNotifier m_notifier;
};

} // namespace kestrova
