#pragma once

#include <QColor>
#include <QVariant>

// The background of a table cell that counts months: from white (none of them) to a strong
// blue (all of them), in proportion to `share` (0 to 1).
QColor shareShade(double share);
// The text colour for a cell on `background`: light on a dark shade, the view's own else.
QVariant textOn(const QColor &background);
