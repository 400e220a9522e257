#pragma once

#include "auction/practice_record.h"

#include <string>
#include <vector>

namespace kestrova {

// The record in one line: "共 N 轮，成交 M 轮（x%）；超出区间 R 次；到达时刻 平均 55.3 秒，标准差
// 0.4 秒；输入失误 K 次". The mean and the (population) standard deviation are over the rounds
// that arrived.
std::string practiceSummary(const std::vector<PracticeRound> &rounds);

} // namespace kestrova
