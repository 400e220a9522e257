#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// Spreadsheet programs evaluate a cell whose text starts with "=", "+", "-", "@", a tab or
// a carriage return as a formula, whether it was opened from CSV or pasted.
bool startsLikeFormula(std::string_view text);

// The cell as it goes out to a spreadsheet: text that would start a formula gets a leading
// apostrophe, which spreadsheets take as "this is text", and so does text whose own leading
// apostrophes stand before such a start; negative numbers ("-100") stay numbers.
std::string guardedCell(std::string_view text);

// The cell as it was before `guardedCell`, so that what went out reads back the same.
std::string_view unguardedCell(std::string_view text);

} // namespace kestrova
