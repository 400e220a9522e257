#pragma once

#include "auction/rise_table.h"

#include <QString>

#include <optional>

// "方案卡": one A4 page to print and keep beside the screen on the day: the months in use,
// the amounts that cover 75 %, 90 % and all of them from each second of 40 to 59, the plan
// chosen highlighted with how it fares month by month under the bid rules it assumes, and
// the months' price curves.
struct PlanCard {
    std::vector<kestrova::Month> months;
    kestrova::RiseTable table{{}};
    std::optional<int> planRow; // the plan's table row, if one is chosen
    QString planText;           // what the plan is, as the rise window states it
    // The rules the plan was judged by, then its outcome in each month, a line each.
    QString planOutcomes;
};

// Writes `card` to `path` as PDF with Qt's own writer, the file whole or not at all; the
// problem, or empty.
QString writePlanCard(const QString &path, const PlanCard &card);
