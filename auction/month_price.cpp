/*
 * Reads a price from a month's cell, giving none for a row out of range or trimmed text not
 * exactly five characters long.
 */
#include "auction/month_price.h"

#include "formats/text_conversion.h"

namespace kestrova {

std::optional<int> monthPrice(const Month &month, int row)
{
    if (row < 0 || row > CloseRow)
        return std::nullopt;
    const std::string text = trim(month.cells[static_cast<std::size_t>(row)]);
    if (text.size() != 5)
        return std::nullopt;
    return tryStrToInt(text);
}

} // namespace kestrova
