#include "auction/measured_send_error.h"

namespace kestrova {

SendError sendErrorOf(const std::vector<PracticeRound> &rounds)
{
    std::vector<int> errors; // in tenths
    for (const PracticeRound &round : rounds) {
        if (round.result.sent)
            errors.push_back(round.result.sent->tenths() - round.result.submit.tenths());
    }
    return sendError(errors);
}

} // namespace kestrova
