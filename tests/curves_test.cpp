/*
 * Tests what a chart of the months' curves is built from: round axis ticks, the scale between
 * values and pixels, the search for points near a position, and the curves read from a Workspace.
 * The first three work on plain numbers given here; the last runs on the months a new Workspace
 * starts with and follows its view as it changes.
 */
#include "grid/curves.h"

#include <gtest/gtest.h>

using namespace kestrova;

namespace {

// The expected steps are at least the range divided by maxTicks: 1300 / 6 is about 217, so 200 is
// too fine and 500 is taken. 20 to 60 with 8 gives steps of 5 and so nine ticks, both ends
// included.
struct TickCase {
    double low, high;
    int maxTicks;
    double smallestStep;
    std::vector<double> expected;
};

// Without this the test library would print the case's raw bytes, padding included. It is found
// through the type's namespace, so it has to stay beside TickCase.
void PrintTo(const TickCase &c, std::ostream *out) { *out << c.low << " to " << c.high; }

class NiceTicks : public testing::TestWithParam<TickCase> {};

} // namespace

TEST_P(NiceTicks, CoverTheRangeWithRoundSteps)
{
    const TickCase &c = GetParam();
    // Compared exactly, so ticks must not gather rounding errors along the way.
    EXPECT_EQ(niceTicks(c.low, c.high, c.maxTicks, c.smallestStep), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NiceTicks,
    testing::Values(TickCase{88400, 89700, 6, 100, {88500, 89000, 89500}}, TickCase{0, 1300, 6, 100, {0, 500, 1000}},
                    TickCase{0, 400, 8, 100, {0, 100, 200, 300, 400}}, // never finer than a hundred
                    TickCase{89500, 89500, 5, 100, {89500}},           // one value
                    TickCase{20, 60, 8, 1, {20, 25, 30, 35, 40, 45, 50, 55, 60}},
                    TickCase{-200, 300, 5, 100, {-200, -100, 0, 100, 200, 300}}, TickCase{5, 1, 5, 1, {}}));

TEST(LinearScale, MapsValuesToPixelsAndBack)
{
    // 2000 in value spans 400 pixels, so 89000 lies 200 above pixel 500, at 300.
    const LinearScale y(88000, 90000, 500, 100); // larger values higher up
    EXPECT_DOUBLE_EQ(y.toPixel(88000), 500);
    EXPECT_DOUBLE_EQ(y.toPixel(89000), 300);
    EXPECT_DOUBLE_EQ(y.toValue(y.toPixel(89437)), 89437);
    EXPECT_DOUBLE_EQ(LinearScale(5, 5, 0, 100).toPixel(5), 50) << "a flat range sits in the middle";
}

TEST(PointsNear, FindEachShownCurvesNearestPointWithinTheRadius)
{
    std::vector<Curve> curves(2);
    curves[0].seconds = {20, 30};
    curves[0].values = {0, 100};
    curves[1].seconds = {20, 30};
    curves[1].values = {0, 200};
    // In pixels the first curve runs from (0, 200) to (100, 100) and the second from (0, 200) to
    // (100, 0). So (99, 101) is about 1.4 from the first one's end, while (50, 50) is about 71
    // from the nearest point.
    const LinearScale x(20, 30, 0, 100);
    const LinearScale y(0, 200, 200, 0);

    const auto hits = pointsNear(curves, {true, true}, x, y, 99, 101, 6);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].curve, 0u);
    EXPECT_EQ(hits[0].point, 1u);
    EXPECT_TRUE(pointsNear(curves, {true, true}, x, y, 50, 50, 6).empty()) << "nothing within the radius";
    const auto overlapping = pointsNear(curves, {true, true}, x, y, 0, 200, 6);
    ASSERT_EQ(overlapping.size(), 2u) << "both curves start at the same point";
    EXPECT_EQ(overlapping[0].curve, 1u) << "the curve in front first";
    EXPECT_EQ(overlapping[1].curve, 0u);
    const auto oneShown = pointsNear(curves, {true, false}, x, y, 0, 200, 6);
    ASSERT_EQ(oneShown.size(), 1u) << "a hidden curve is not hit";
    EXPECT_EQ(oneShown[0].curve, 0u);
}

TEST(Curves, FollowTheGridsViewRowsWithFigures)
{
    Workspace workspace;
    auto curves = curvesOf(workspace);
    ASSERT_EQ(curves.size(), 5u);
    EXPECT_EQ(curves[0].header, "1月");
    // One point a second from 20 to 60, both included.
    EXPECT_EQ(curves[0].seconds.size(), 41u);
    EXPECT_EQ(curves[0].seconds.front(), 20);
    EXPECT_EQ(curves[0].values.back(), 89500);
    EXPECT_EQ(curvesTitle(workspace.view()), "原价");

    // 89700 is 4月's close, so the star falls on curves[3] alone of the two checked below.
    workspace.markByValue("89700", false);
    workspace.showRelativeView(25);
    curves = curvesOf(workspace);
    // Row 25 is second 20 + 25 = 45, where the rise starts from 0; the 900 at the close is 89700
    // less the price at 45.
    EXPECT_EQ(curves[3].seconds.front(), 45);
    EXPECT_EQ(curves[3].seconds.back(), 60);
    EXPECT_EQ(curves[3].values.front(), 0);
    EXPECT_EQ(curves[3].values.back(), 900);
    EXPECT_TRUE(curves[3].starred);
    EXPECT_FALSE(curves[0].starred);
    EXPECT_EQ(curvesTitle(workspace.view()), "45秒起涨幅");
}
