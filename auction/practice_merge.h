#pragma once

#include "auction/practice_record.h"

#include <string>
#include <vector>

namespace kestrova {

// Two versions of the record as one, merged by rows: every round of either, once, in the
// order they were played; how many of each were not in the other. Two rounds are one when
// they hold the same, what the submit moment meant included: moments, amounts and speeds as
// numbers (55 is 55.0), the time played in any form a spreadsheet writes it (2026/12/18 1:30
// is 2026-12-18 01:30:00), so that a file a spreadsheet saved again merges to the same
// rounds.
struct MergedRecord {
    std::vector<PracticeRound> rounds;
    std::size_t onlyInTheirs = 0;
    std::size_t onlyInOurs = 0;
};
MergedRecord mergedByRows(const std::vector<PracticeRound> &theirs, const std::vector<PracticeRound> &ours);

// The time a round was played as "2026-12-18 01:30:00", from the forms spreadsheets write
// it in: the date year first (2026-12-18, 2026/12/18, 2026.12.18) or year last (18/12/2026,
// 12/18/2026, when the day tells itself from the month), then the time to the minute or
// the second. Anything else is kept as it is.
std::string playedAt(const std::string &when);

} // namespace kestrova
