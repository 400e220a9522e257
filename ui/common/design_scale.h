#pragma once

#include <QRect>
#include <QSize>

// Maps the window's design pixels (96 dpi) to the screen it opens on. Where the design fits
// the screen's available area the factor is 1 and nothing changes; where it does not, the
// whole design is drawn smaller by one factor, down to a floor below which text would no
// longer be readable.
class DesignScale {
public:
    static constexpr QSize ClientSize{1362, 807};
    // Room the title bar and borders take around the client area.
    static constexpr QSize FrameAllowance{16, 39};
    static constexpr double ReadableFloor = 0.6;

    // The factor for a screen whose available area (in device-independent pixels) is `available`.
    static DesignScale forAvailableArea(QSize available);

    explicit DesignScale(double factor = 1.0) : m_factor(factor) {}
    double factor() const { return m_factor; }

    int operator()(int designPixels) const;
    QSize operator()(QSize design) const { return {(*this)(design.width()), (*this)(design.height())}; }
    // Scales the edges, so controls that touch in the design still touch.
    QRect operator()(QRect design) const;

private:
    double m_factor;
};
