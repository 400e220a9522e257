#pragma once

// Months made up for tests that try the rules on more than the built-in five.

#include "data/month_table.h"

#include <random>
#include <string>

// A month like a real closing minute: from 88000, rising by a step to three now and then,
// the rises quicker towards the close; now and then a second without a price (never the
// close).
inline kestrova::Month generatedMonth(std::mt19937 &random, const std::string &header)
{
    kestrova::Month month;
    month.header = header;
    int price = 88000;
    for (int row = 0; row <= kestrova::CloseRow; ++row) {
        const int chanceOfRise = row < 25 ? 10 : row < 35 ? 35 : 70;
        if (static_cast<int>(random() % 100) < chanceOfRise)
            price += 100 * static_cast<int>(1 + random() % 3);
        if (row < kestrova::CloseRow && random() % 15 == 0)
            continue;
        month.cells[static_cast<std::size_t>(row)] = std::to_string(price);
    }
    return month;
}
