#pragma once

#include "data/month_table.h"

#include <optional>

namespace kestrova {

// A month's price at a table row up to the close: the five-digit figure there; none for an
// absent or other cell, and for the mark and submission rows, which never hold a price.
std::optional<int> monthPrice(const Month &month, int row);

} // namespace kestrova
