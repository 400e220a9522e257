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
    // A round coached to arrive at the planned moment sent one delay before it, and the
    // record keeps no delay: only its arrival tells how well it hit its aim. One that never
    // arrived (after 11:30:00) tells nothing, and gives no error.
    const std::optional<Moment> &aimed = submitMeaning == SubmitMeaning::Arrival ? arrived : sent;
    if (!aimed)
        return std::nullopt;
    return aimed->tenths() - submit.tenths();
}

std::string PlannedResult::outcomeWords() const { return outcome ? outcome->text() : NoBidWords; }

} // namespace kestrova
