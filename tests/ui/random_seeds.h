#pragma once

// The seeds of a random test: the everyday ones, then as many more as the slow checks ask
// for (KESTROVA_RANDOM_SEEDS), each named so that a failure can be replayed.

#include <QTest>

#include <initializer_list>

inline void addRandomSeeds(std::initializer_list<unsigned> everyday)
{
    QTest::addColumn<unsigned>("seed");
    for (const unsigned seed : everyday)
        QTest::addRow("seed %u", seed) << seed;
    const int extraSeeds = qEnvironmentVariableIntValue("KESTROVA_RANDOM_SEEDS");
    for (int seed = 1; seed <= extraSeeds; ++seed)
        QTest::addRow("seed %u", 1000u + unsigned(seed)) << 1000u + unsigned(seed);
}
