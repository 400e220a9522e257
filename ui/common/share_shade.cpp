/*
 * Blends two colours by a share and picks readable text for the result.
 */
#include "ui/common/share_shade.h"

#include <cmath>

namespace {

const QColor None(Qt::white);
const QColor All(0, 102, 204);

} // namespace

QColor shareShade(double share)
{
    // Half gives (127, 178, 229), since lround rounds halves away from zero.
    const auto mix = [share](int from, int to) { return from + static_cast<int>(std::lround((to - from) * share)); };
    return {mix(None.red(), All.red()), mix(None.green(), All.green()), mix(None.blue(), All.blue())};
}

QVariant textOn(const QColor &background)
{
    return background.lightness() < 128 ? QVariant(QColor(Qt::white)) : QVariant();
}
