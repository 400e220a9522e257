/*
 * Tallies wins, refusals and typing slips in one pass over the record, then joins them with the
 * send error's figures into a single line of text.
 */
#include "auction/practice_summary.h"

#include "auction/measured_send_error.h"

#include <cmath>

namespace kestrova {

std::string practiceSummary(const std::vector<PracticeRound> &rounds)
{
    if (rounds.empty())
        return "还没有练习记录";
    int covered = 0;
    int refusals = 0;
    int slips = 0;
    for (const PracticeRound &round : rounds) {
        const PlannedResult &result = round.result;
        covered += result.covered() ? 1 : 0;
        refusals += result.refusals();
        slips += result.typingSlip() ? 1 : 0;
    }
    // Above zero, since an empty record has returned already. Two covered rounds of 3 give 66.67,
    // shown as 67%.
    const auto count = static_cast<double>(rounds.size());
    std::string text = "共 " + std::to_string(rounds.size()) + " 轮，成交 " + std::to_string(covered) + " 轮（" +
                       std::to_string(std::lround(100.0 * covered / count)) + "%）；超出区间 " +
                       std::to_string(refusals) + " 次；";
    const std::vector<int> errors = sendErrorsOf(rounds);
    // Checked here because measuredSendError gives an empty list a centre of 0 without spread,
    // which would read as "准时".
    text += errors.empty() ? std::string("没有发出的出价") : "出价时刻 " + measuredSendError(errors).figures();
    return text + "；输入失误 " + std::to_string(slips) + " 次";
}

} // namespace kestrova
