#pragma once

#include <string>

namespace kestrova {

// The most characters a submission time may have.
inline constexpr int MaxSubmissionLength = 8;

// The rules a month's cells follow, wherever the month comes from (a file, the clipboard,
// the month editor). Each gives what the cell should have been, for "应为……", or empty when
// the cell is good.

// A price: five digits (10000-99999), never below `previous`, the price of the second
// before (empty for the first second).
std::string priceProblem(const std::string &text, const std::string &previous);

// A submission time: text of at most MaxSubmissionLength characters, without control
// characters, that does not start like a formula. It may be empty.
std::string submissionProblem(const std::string &text);

} // namespace kestrova
