#include "auction/planned_result.h"

namespace kestrova {

std::optional<int> PlannedResult::margin() const
{
    if (!bid || !close)
        return std::nullopt;
    return *bid - *close;
}

std::optional<int> PlannedResult::offsetTenths() const
{
    if (!arrived)
        return std::nullopt;
    return arrived->tenths() - submit.tenths();
}

std::string PlannedResult::outcomeWords() const { return outcome ? outcome->text() : NoBidWords; }

} // namespace kestrova
