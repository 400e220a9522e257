#pragma once

#include "auction/practice_record.h"

#include <string>
#include <vector>

namespace kestrova {

// The record in one line: "共 N 轮，成交 M 轮（x%）；超出区间 R 次；出价时刻 中位 早 0.1 秒，标准差
// 0.4 秒；输入失误 K 次". The send error's median and spread are over the rounds that have
// one, as the plans' figures take them (see sendErrorsOf).
std::string practiceSummary(const std::vector<PracticeRound> &rounds);

} // namespace kestrova
