/*
 * Picks colours by position alone; the background rule asks the submission rule first and falls
 * back to white where that gives none.
 */
#include "ui/main_window/cell_colours.h"

#include <array>

std::optional<QColor> submissionCellColour(int row, int rowCount, int column)
{
    static const QColor orangeRed(255, 69, 0);
    static const QColor springGreen(127, 255, 0);
    static const std::array<QColor, 5> monthColours = {orangeRed, springGreen, springGreen, orangeRed, springGreen};
    if (row != rowCount - 1 || column < 1 || column > static_cast<int>(monthColours.size()))
        return std::nullopt;
    // Column 1 reads entry 0 and column 5 entry 4, the last.
    return monthColours[static_cast<std::size_t>(column - 1)];
}

std::optional<QColor> gridCellBackground(int row, int rowCount, int column)
{
    if (column == 0)
        return std::nullopt;
    return submissionCellColour(row, rowCount, column).value_or(Qt::white);
}
