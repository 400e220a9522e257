/*
 * Turns the grid's text cells into numeric curves and supplies the arithmetic for drawing and
 * searching them. curvesOf pairs each readable cell with the second of its row, niceTicks picks
 * round axis values and LinearScale converts between values and pixels. pointsNear measures in
 * pixels, so it must be given the scales the curves are drawn with.
 */
#include "grid/curves.h"

#include "formats/text_conversion.h"
#include "grid/marks.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

std::vector<Curve> curvesOf(const Workspace &workspace)
{
    const PriceGrid &grid = workspace.grid();
    const int firstRow = workspace.view().baseRow;
    // Rows up to the close hold figures; the mark and submission rows follow them.
    const int figureRows = std::max(0, grid.rowCount() - 2);
    std::vector<Curve> curves;
    for (int month = 0; month < grid.monthCount(); ++month) {
        Curve &curve = curves.emplace_back();
        curve.month = month;
        curve.header = workspace.table().month(month).header;
        curve.starred = grid.markRow().subItem(month) == Star;
        for (int row = 0; row < figureRows; ++row) {
            // A cell that is no integer leaves a gap rather than raising; seconds and values are
            // pushed together so that one index serves both.
            if (const auto value = tryStrToInt(trim(grid.row(row).subItem(month)))) {
                curve.seconds.push_back(secondOfRow(firstRow + row));
                curve.values.push_back(*value);
            }
        }
    }
    return curves;
}

std::string curvesTitle(const ViewIdentity &view)
{
    if (view.kind == ViewIdentity::Kind::Relative)
        return std::to_string(secondOfRow(view.baseRow)) + "秒起涨幅";
    return "原价";
}

std::vector<double> niceTicks(double low, double high, int maxTicks, double smallestStep)
{
    if (high < low || maxTicks < 1)
        return {};
    const double span = std::max(high - low, smallestStep);
    // From 0 to 100 with maxTicks 6, rough is 16.7 and magnitude 10; 10 is too small, so the step
    // is 20 and the ticks are 0, 20, up to 100. A rough step of 70 passes 50 and keeps the preset
    // 100.
    const double rough = span / maxTicks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude * 10;
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (magnitude * factor >= rough) {
            step = magnitude * factor;
            break;
        }
    }
    step = std::max(step, smallestStep);
    std::vector<double> ticks;
    // Starts at the first multiple of the step not below `low`: for 7 and a step of 5, at 10. The
    // small tolerance keeps a last tick that repeated addition has pushed just past `high`.
    for (double tick = std::ceil(low / step) * step; tick <= high + step * 1e-9; tick += step)
        ticks.push_back(tick);
    return ticks;
}

LinearScale::LinearScale(double valueLow, double valueHigh, double pixelLow, double pixelHigh)
    : m_valueLow(valueLow), m_valueHigh(valueHigh), m_pixelLow(pixelLow), m_pixelHigh(pixelHigh)
{
}

double LinearScale::toPixel(double value) const
{
    if (m_valueHigh == m_valueLow)
        return (m_pixelLow + m_pixelHigh) / 2;
    // The pixel range may run downwards, as a vertical axis needs: with values 0 to 100 on pixels
    // 200 to 0, 25 maps to 150.
    return m_pixelLow + (value - m_valueLow) * (m_pixelHigh - m_pixelLow) / (m_valueHigh - m_valueLow);
}

double LinearScale::toValue(double pixel) const
{
    if (m_pixelHigh == m_pixelLow)
        return m_valueLow;
    return m_valueLow + (pixel - m_pixelLow) * (m_valueHigh - m_valueLow) / (m_pixelHigh - m_pixelLow);
}

std::vector<CurvePoint> pointsNear(const std::vector<Curve> &curves, const std::vector<bool> &shown,
                                   const LinearScale &xScale, const LinearScale &yScale, double x, double y,
                                   double radius)
{
    struct Near {
        CurvePoint point;
        double distance;
    };
    std::vector<Near> found;
    for (std::size_t c = 0; c < curves.size(); ++c) {
        // A curve beyond the end of `shown` counts as shown, so an empty vector shows them all.
        if (c < shown.size() && !shown[c])
            continue;
        std::optional<Near> nearest;
        for (std::size_t p = 0; p < curves[c].seconds.size(); ++p) {
            const double dx = xScale.toPixel(curves[c].seconds[p]) - x;
            const double dy = yScale.toPixel(curves[c].values[p]) - y;
            const double distance = dx * dx + dy * dy;
            // Both sides are squared, which spares a square root. Of equally near points on one
            // curve the earlier one stays.
            if (distance <= radius * radius && (!nearest || distance < nearest->distance))
                nearest = Near{{c, p}, distance};
        }
        if (nearest)
            found.push_back(*nearest);
    }
    // The higher curve index wins a tie, because later curves lie in front.
    std::stable_sort(found.begin(), found.end(), [](const Near &left, const Near &right) {
        return left.distance < right.distance ||
               (left.distance == right.distance && left.point.curve > right.point.curve);
    });
    std::vector<CurvePoint> points;
    points.reserve(found.size());
    for (const Near &near : found)
        points.push_back(near.point);
    return points;
}

} // namespace kestrova
