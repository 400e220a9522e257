#include "auction/practice_summary.h"

#include "auction/practice_file.h"

#include <cmath>

namespace kestrova {

std::string practiceSummary(const std::vector<PracticeRound> &rounds)
{
    if (rounds.empty())
        return "还没有练习记录";
    int covered = 0;
    int refusals = 0;
    int slips = 0;
    std::vector<double> arrivals;
    for (const PracticeRound &round : rounds) {
        const PlannedResult &result = round.result;
        covered += result.covered() ? 1 : 0;
        refusals += result.refusals();
        slips += result.typingSlip() ? 1 : 0;
        if (result.arrived)
            arrivals.push_back(result.arrived->secondsPast1129());
    }
    const auto count = static_cast<double>(rounds.size());
    std::string text = "共 " + std::to_string(rounds.size()) + " 轮，成交 " + std::to_string(covered) + " 轮（" +
                       std::to_string(std::lround(100.0 * covered / count)) + "%）；超出区间 " +
                       std::to_string(refusals) + " 次；";
    if (arrivals.empty()) {
        text += "没有按时到达的出价";
    } else {
        double mean = 0;
        for (const double arrival : arrivals)
            mean += arrival;
        mean /= static_cast<double>(arrivals.size());
        double variance = 0;
        for (const double arrival : arrivals)
            variance += (arrival - mean) * (arrival - mean);
        variance /= static_cast<double>(arrivals.size());
        text += "到达时刻 平均 " + tenthsText(mean) + " 秒，标准差 " + tenthsText(std::sqrt(variance)) + " 秒";
    }
    return text + "；输入失误 " + std::to_string(slips) + " 次";
}

} // namespace kestrova
