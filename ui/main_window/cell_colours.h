#pragma once

#include <QColor>

#include <optional>

// The background of a grid cell. Months 1 to 5 of the last row (the submission
// times) are coloured; every other month cell is white; the "时间" column
// (column 0) keeps the grid's own colours.
std::optional<QColor> submissionCellColour(int row, int rowCount, int column);
std::optional<QColor> gridCellBackground(int row, int rowCount, int column);
