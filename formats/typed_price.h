#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// The most characters a price cell of the month editor holds: room for a price written
// with full-width digits and a thousands separator ("８９，３００"), and no more.
inline constexpr int MaxTypedPriceLength = 12;

// Digits grouped by thousands, "89,300" or "89 300", as the digits alone ("89300"); the
// text itself when it is not written so.
std::string withoutThousandsSeparators(std::string_view text);

// A price as a user types or pastes it in the month editor, in the form the rules read:
// trimmed, full-width digits (a Chinese input method in full-width mode types them) read
// as digits, and thousands separators between groups of three dropped. Anything else comes
// back trimmed and otherwise as typed, for the rules to judge.
std::string typedPrice(std::string_view text);

} // namespace kestrova
