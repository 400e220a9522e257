/*
 * Collects the send errors of practice rounds and passes them to sendError to be summed up.
 */
#include "auction/measured_send_error.h"

namespace kestrova {

SendError sendErrorOf(const std::vector<PracticeRound> &rounds) { return sendError(sendErrorsOf(rounds)); }

std::vector<int> sendErrorsOf(const std::vector<PracticeRound> &rounds)
{
    std::vector<int> errors;
    for (const PracticeRound &round : rounds) {
        // Tests for presence, not value: an error of 0 tenths is kept.
        if (const std::optional<int> error = round.result.sendErrorTenths())
            errors.push_back(*error);
    }
    return errors;
}

} // namespace kestrova
