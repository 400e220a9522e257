#pragma once

#include "auction/practice_record.h"
#include "auction/send_timing.h"

#include <vector>

namespace kestrova {

// The bidder's send error as the practice record measures it: each round that sent a bid,
// its last bid's send minus the plan's submit moment (the moment a plan sends at); a round
// played to the moment of arrival, by its arrival (see PlannedResult::sendErrorTenths).
SendError sendErrorOf(const std::vector<PracticeRound> &rounds);
// Each of those rounds' send error, in tenths, in the record's order.
std::vector<int> sendErrorsOf(const std::vector<PracticeRound> &rounds);

} // namespace kestrova
