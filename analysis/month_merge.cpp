/*
 * Adds months to a table all or nothing. Each month is first compared with those already there,
 * and the table is changed only when no header clashes and the new months fit. The returned
 * outcome tells which case it was, and refusalText words the refusals.
 */
#include "analysis/month_merge.h"

#include <algorithm>

namespace kestrova {

namespace {

const Month *monthHeaded(const std::vector<const Month *> &months, const std::string &header)
{
    const auto found =
        std::find_if(months.begin(), months.end(), [&](const Month *month) { return month->header == header; });
    return found == months.end() ? nullptr : *found;
}

} // namespace

MonthMerge mergeMonths(MonthTable &table, const std::vector<Month> &months)
{
    // These pointers lead into the table, so they are used only before the first append.
    std::vector<const Month *> inUse;
    inUse.reserve(static_cast<std::size_t>(table.monthCount()));
    for (int month = 0; month < table.monthCount(); ++month)
        inUse.push_back(&table.month(month));

    std::vector<Month> added;
    for (const Month &month : months) {
        const Month *same = monthHeaded(inUse, month.header);
        // An identical record is skipped and takes up no room, so importing the same months again
        // succeeds with a count of 0.
        if (same && same->sameRecordAs(month))
            continue;
        if (same)
            return {MonthMerge::Outcome::HeaderInUse, 0, month.header, 0};
        added.push_back(month);
    }
    const int room = MonthTable::Capacity - table.monthCount();
    if (static_cast<int>(added.size()) > room)
        return {MonthMerge::Outcome::TooMany, 0, {}, room};
    for (Month &month : added)
        table.append(std::move(month));
    return {MonthMerge::Outcome::Added, static_cast<int>(added.size()), {}, room};
}

std::string refusalText(const MonthMerge &merge)
{
    switch (merge.outcome) {
    case MonthMerge::Outcome::HeaderInUse: return "月份“" + merge.header + "”已在表中，但数据不同：没有导入任何月份。";
    case MonthMerge::Outcome::TooMany:
        return "表格最多容纳 " + std::to_string(MonthTable::Capacity) + " 个月份，还能再导入 " +
               std::to_string(merge.room) + " 个：没有导入任何月份。";
    case MonthMerge::Outcome::Added: break;
    }
    return {};
}

} // namespace kestrova
