/*
 * Adds a batch of months to the table as a whole or not at all. mergeMonths() first sorts the
 * batch against a map of header keys, collecting the new months aside, and appends only after
 * every conflict and the room have been checked. refusalText() turns the result into a message.
 */
#include "formats/month_merge.h"

#include <map>

namespace kestrova {

MonthMerge mergeMonths(MonthTable &table, const std::vector<Month> &months, const UnicodeForms &forms)
{
    std::map<std::string, const Month *> inUse; // by header key
    for (int month = 0; month < table.monthCount(); ++month)
        inUse.emplace(headerKey(table.month(month).header, forms), &table.month(month));

    // A month of the batch is in use for the months after it: two months of one header are
    // never both added, whatever the batch holds.
    std::vector<Month> added;
    for (const Month &month : months) {
        // emplace leaves an existing entry alone and returns it, so `same` is the earlier month.
        // The pointer goes to `months`, not to `added`, whose elements move as it grows.
        const auto [same, isNew] = inUse.emplace(headerKey(month.header, forms), &month);
        if (isNew) {
            added.push_back(month);
            continue;
        }
        if (!same->second->sameRecordAs(month))
            return {MonthMerge::Outcome::HeaderInUse, 0, month.header, same->second->header, 0};
    }
    // With room for 2 and 3 new months, the table stays unchanged and the result carries room 2.
    const int room = MonthTable::Capacity - table.monthCount();
    if (static_cast<int>(added.size()) > room)
        return {MonthMerge::Outcome::TooMany, 0, {}, {}, room};
    for (Month &month : added)
        table.append(std::move(month));
    return {MonthMerge::Outcome::Added, static_cast<int>(added.size()), {}, {}, room};
}

std::string refusalText(const MonthMerge &merge, const std::string &cameOfIt)
{
    const std::string end = cameOfIt.empty() ? "。" : "：" + cameOfIt + "。";
    switch (merge.outcome) {
    case MonthMerge::Outcome::HeaderInUse:
        if (merge.header != merge.headerInUse)
            return "月份“" + merge.header + "”与表中的“" + merge.headerInUse + "”看起来相同，但数据不同" + end;
        return "月份“" + merge.header + "”已在表中，但数据不同" + end;
    case MonthMerge::Outcome::TooMany:
        return "表格最多容纳 " + std::to_string(MonthTable::Capacity) + " 个月份，还能再导入 " +
               std::to_string(merge.room) + " 个" + end;
    case MonthMerge::Outcome::Added: break;
    }
    return {};
}

} // namespace kestrova
