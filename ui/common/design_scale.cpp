/*
 * Picks one shrink factor for the design and rounds lengths and rectangles by it.
 */
#include "ui/common/design_scale.h"

#include <QtMath>

#include <algorithm>

DesignScale DesignScale::forAvailableArea(QSize available)
{
    // The frame keeps its size; only the client area scales.
    const QSize room = available - FrameAllowance;
    // The tighter side decides: 1366 x 728 available leaves 1350 x 689, giving 0.991 and 0.854, so
    // 0.854 is used.
    const double fit = std::min(double(room.width()) / ClientSize.width(), double(room.height()) / ClientSize.height());
    return DesignScale(std::clamp(fit, ReadableFloor, 1.0));
}

int DesignScale::operator()(int designPixels) const { return qRound(designPixels * m_factor); }

QRect DesignScale::operator()(QRect design) const
{
    const QPoint topLeft((*this)(design.left()), (*this)(design.top()));
    const QPoint pastBottomRight((*this)(design.left() + design.width()), (*this)(design.top() + design.height()));
    // QRect takes its bottom-right corner as inclusive, hence one pixel back.
    return {topLeft, pastBottomRight - QPoint(1, 1)};
}
