#pragma once

#include "grid/workspace.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// One month's line in the picture of the current view: the seconds past 11:29 of its rows
// (20 to 60, 60 being 11:30:00) and the figures the grid shows for them.
struct Curve {
    int month = 0;
    std::string header;
    bool starred = false;
    std::vector<double> seconds;
    std::vector<double> values;
};

// Every month in use, drawn from the grid's rows that hold figures (not the mark and
// submission rows).
std::vector<Curve> curvesOf(const Workspace &workspace);

// What the picture is of: "原价", or "45秒起涨幅" for the rises since 11:29:45.
std::string curvesTitle(const ViewIdentity &view);

// Evenly spaced round values (1, 2 or 5 times a power of ten, never finer than
// `smallestStep`) covering [low, high] with at most about `maxTicks` of them.
std::vector<double> niceTicks(double low, double high, int maxTicks, double smallestStep);

// A straight map from values to pixels and back; a flat domain maps to the middle.
class LinearScale {
public:
    LinearScale(double valueLow, double valueHigh, double pixelLow, double pixelHigh);
    double toPixel(double value) const;
    double toValue(double pixel) const;

private:
    double m_valueLow, m_valueHigh, m_pixelLow, m_pixelHigh;
};

struct CurvePoint {
    std::size_t curve = 0; // index into the curves
    std::size_t point = 0; // index into its seconds and values
};

// The drawn points within `radius` pixels of (x, y) among the curves shown, each curve's
// nearest, the nearest first; of points as near, those of curves drawn later (in front)
// come first.
std::vector<CurvePoint> pointsNear(const std::vector<Curve> &curves, const std::vector<bool> &shown,
                                   const LinearScale &xScale, const LinearScale &yScale, double x, double y,
                                   double radius);

} // namespace kestrova
