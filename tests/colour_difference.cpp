/*
 * Converts sRGB colours to L*a*b* and measures the CIEDE2000 difference between two of them. labOf
 * undoes the sRGB curve, goes through XYZ scaled to the white point and applies labF. ciede2000
 * takes two such results and combines their lightness, chroma and hue steps, each divided by its
 * own weight.
 */
#include "colour_difference.h"

#include <cmath>
#include <numbers>

namespace kestrova {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The straight line meets the cube root at 216/24389, where both give 24/116, so there is no jump;
// t = 0 gives 16/116, which makes black's L 0.
double labF(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The hue angle in degrees, 0 to 360; 0 for a grey.
double hueDegrees(double b, double a)
{
    if (a == 0 && b == 0)
        return 0;
    const double degrees = std::atan2(b, a) * 180 / std::numbers::pi;
    return degrees < 0 ? degrees + 360 : degrees;
}

double pow7Ratio(double c) { return std::sqrt(std::pow(c, 7) / (std::pow(c, 7) + std::pow(25.0, 7))); }

} // namespace

Lab labOf(std::uint32_t rgb)
{
    const double r = linear(((rgb >> 16) & 0xFF) / 255.0);
    const double g = linear(((rgb >> 8) & 0xFF) / 255.0);
    const double b = linear((rgb & 0xFF) / 255.0);
    // Each row's factors add up to its divisor (1 for y), so white comes to 1, 1, 1: L 100, a and
    // b 0, to rounding.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    return {116 * labF(y) - 16, 500 * (labF(x) - labF(y)), 200 * (labF(y) - labF(z))};
}

double ciede2000(const Lab &first, const Lab &second)
{
    const double meanChroma = (std::hypot(first.a, first.b) + std::hypot(second.a, second.b)) / 2;
    // From 0.5 for greys, whose a is stretched by half, down towards 0 for vivid colours.
    const double g = 0.5 * (1 - pow7Ratio(meanChroma));
    const double a1 = (1 + g) * first.a;
    const double a2 = (1 + g) * second.a;
    const double c1 = std::hypot(a1, first.b);
    const double c2 = std::hypot(a2, second.b);
    const double h1 = hueDegrees(first.b, a1);
    const double h2 = hueDegrees(second.b, a2);

    double hueStep = 0;
    if (c1 * c2 != 0) {
        // The shorter way round the circle: hues 0 and 270 are -90 apart, not 270.
        hueStep = h2 - h1;
        if (hueStep > 180)
            hueStep -= 360;
        else if (hueStep < -180)
            hueStep += 360;
    }
    const double lightnessDelta = second.l - first.l;
    const double chromaDelta = c2 - c1;
    const double hueDelta = 2 * std::sqrt(c1 * c2) * std::sin(radians(hueStep / 2));

    const double meanLightness = (first.l + second.l) / 2;
    const double meanC = (c1 + c2) / 2;
    // Averaged across 0 in the same way: 0 and 270 give (270 + 360) / 2 = 315, not 135. A grey's
    // hue is 0, so with one the plain sum is already the other colour's hue.
    double meanHue = h1 + h2;
    if (c1 * c2 != 0)
        meanHue = std::abs(h1 - h2) <= 180 ? meanHue / 2 : (meanHue < 360 ? (meanHue + 360) / 2 : (meanHue - 360) / 2);
    const double t = 1 - 0.17 * std::cos(radians(meanHue - 30)) + 0.24 * std::cos(radians(2 * meanHue)) +
                     0.32 * std::cos(radians(3 * meanHue + 6)) - 0.20 * std::cos(radians(4 * meanHue - 63));
    const double rotation = 30 * std::exp(-std::pow((meanHue - 275) / 25, 2));
    const double rotationTerm = -std::sin(radians(2 * rotation)) * 2 * pow7Ratio(meanC);
    const double sl = 1 + 0.015 * std::pow(meanLightness - 50, 2) / std::sqrt(20 + std::pow(meanLightness - 50, 2));
    const double sc = 1 + 0.045 * meanC;
    const double sh = 1 + 0.015 * meanC * t;
    const double l = lightnessDelta / sl;
    const double c = chromaDelta / sc;
    const double h = hueDelta / sh;
    // Swapping the colours turns the sign of both c and h, so their product, and the result, stay
    // the same.
    return std::sqrt(l * l + c * c + h * h + rotationTerm * c * h);
}

} // namespace kestrova
