/*
 * Stores the grid's rows and checks indexes on access. Reads and writes outside the range throw
 * ListIndexError, which also covers the rows addressed from the end when the grid is too short.
 */
#include "grid/price_grid.h"

#include <utility>

namespace kestrova {

ListIndexError::ListIndexError(int index)
    : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")")
{
}

const std::string &GridRow::subItem(int index) const
{
    if (index < 0 || index >= subItemCount())
        throw ListIndexError(index);
    return m_subItems[static_cast<std::size_t>(index)];
}

void GridRow::putSubItem(int index, std::string text)
{
    if (index < 0 || index >= subItemCount())
        throw ListIndexError(index);
    m_subItems[static_cast<std::size_t>(index)] = std::move(text);
}

void PriceGrid::clear()
{
    UpdateGuard guard(*this);
    m_rows.clear();
}

GridRow &PriceGrid::appendRow()
{
    UpdateGuard guard(*this);
    // The bracket closes before the caller fills the row, so wrap both in an outer one. A later
    // append may invalidate the reference.
    return m_rows.emplace_back();
}

const GridRow &PriceGrid::row(int index) const
{
    if (index < 0 || index >= rowCount())
        throw ListIndexError(index);
    return m_rows[static_cast<std::size_t>(index)];
}

GridRow &PriceGrid::row(int index) { return const_cast<GridRow &>(std::as_const(*this).row(index)); }

} // namespace kestrova
