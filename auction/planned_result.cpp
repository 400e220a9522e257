#include "auction/planned_result.h"

namespace kestrova {

std::optional<int> PlannedResult::margin() const
{
    if (!bid || !close)
        return std::nullopt;
    return *bid - *close;
}

std::optional<int> PlannedResult::sendErrorTenths() const
{
    if (!sent)
        return std::nullopt;
    return sent->tenths() - submit.tenths();
}

std::string PlannedResult::outcomeWords() const { return outcome ? outcome->text() : NoBidWords; }

} // namespace kestrova
