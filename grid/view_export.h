#pragma once

#include "grid/workspace.h"

#include <string>
#include <vector>

namespace kestrova {

// The grid as shown, in the months file's layout: "时间" and the headers of the months in
// use, then each row of the current view, as UTF-8 CSV without a byte-order mark. Cells
// that would start a formula are guarded (`guardedCell`) here and in the copied rows.
std::string viewAsCsv(const Workspace &workspace);

// The given rows of the current view with the header row, tab-separated, one line each, as
// spreadsheets paste them.
std::string rowsAsTabSeparatedText(const Workspace &workspace, const std::vector<int> &rows);

} // namespace kestrova
