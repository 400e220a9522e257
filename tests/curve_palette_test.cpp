/*
 * Checks the colour difference against published figures, then uses it to hold CurvePalette to
 * minimum distances. The palette's test means something only while the first one passes, since
 * both rest on ciede2000.
 */
#include "colour_difference.h"
#include "grid/curve_palette.h"

#include <gtest/gtest.h>

using namespace kestrova;

// Pairs from Sharma, Wu and Dalal's test data for CIEDE2000, with their published differences.
TEST(Ciede2000, MatchesThePublishedTestPairs)
{
    // The second pair has hues 0 and 270, so it fails if the hue step or the mean hue is not taken
    // the shorter way round.
    const struct {
        Lab first;
        Lab second;
        double difference;
    } pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
        {{2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    // Both orders, as the difference must not depend on which colour comes first.
    for (const auto &pair : pairs) {
        EXPECT_NEAR(ciede2000(pair.first, pair.second), pair.difference, 1e-4);
        EXPECT_NEAR(ciede2000(pair.second, pair.first), pair.difference, 1e-4);
    }
}

TEST(CurvePalette, EveryTwoMonthsAndTheBackgroundAreToldApart)
{
    const Lab white = labOf(0xFFFFFF);
    // A new colour has to keep its distance from white and from every other entry, not just its
    // neighbours.
    for (std::size_t i = 0; i < CurvePalette.size(); ++i) {
        EXPECT_GE(ciede2000(labOf(CurvePalette[i]), white), 25) << "colour " << i << " on white";
        for (std::size_t j = i + 1; j < CurvePalette.size(); ++j)
            EXPECT_GE(ciede2000(labOf(CurvePalette[i]), labOf(CurvePalette[j])), 10) << "colours " << i << ", " << j;
    }
}
