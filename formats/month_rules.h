#pragma once

#include <string>

namespace kestrova {

// The most characters a submission time may have.
inline constexpr int MaxSubmissionLength = 8;

// The rules a month's cells follow, wherever the month comes from (a file, the clipboard,
// the month editor). Each gives what the cell should have been, for "应为……", or empty when
// the cell is good.

// Whether `text` is a price: five digits, 10000-99999.
bool isValidPrice(const std::string &text);

// A price: five digits (10000-99999), never below `previous`, the last valid price of the
// seconds before; a `previous` that is not a price (empty for the first second) is not
// compared with.
std::string priceProblem(const std::string &text, const std::string &previous);

// A submission time: text of at most MaxSubmissionLength characters, without control
// characters, that does not start like a formula. It may be empty.
std::string submissionProblem(const std::string &text);

} // namespace kestrova
