#pragma once

#include "analysis/planned_round.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// One round played to a plan, as the practice record keeps it. Moments are seconds past
// 11:29; a bid that arrived after 11:30:00 has no arrival.
struct PracticeRound {
    std::string when; // local time, "2026-12-17 10:42:05"
    std::string month;
    double speed = 1.0;
    int watchSecond = 0;
    int add = 0;
    double submitSecond = 0;
    std::optional<int> priceRead;
    std::optional<int> bid;
    std::optional<double> sentAt;
    std::optional<double> arrivedAt;
    std::optional<int> close;

    static PracticeRound of(const replay::PlannedResult &result, std::string when, double speed);
    bool covered() const { return arrivedAt && bid && close && *bid >= *close; }
    // The bid minus the close, when there was a bid: under 0, the bid was short.
    std::optional<int> margin() const;
    bool typingSlip() const { return bid && priceRead && *bid != *priceRead + add; }
    // Arrival minus the planned submit second.
    std::optional<double> offset() const;

    bool operator==(const PracticeRound &) const = default;
};

// The practice record's file, practice.csv: a header line, then a round a line, oldest
// first. Every cell is guarded against formulas, and read back as it was.
std::string writePracticeFile(const std::vector<PracticeRound> &rounds);

struct PracticeFileReading {
    std::vector<PracticeRound> rounds;
    std::string problem; // empty when the file was read whole
};
PracticeFileReading readPracticeFile(std::string_view utf8);

// The record in one line: "共 N 轮，覆盖 M 轮（x%）；到达时刻 平均 55.3 秒，标准差 0.4 秒；输入失误
// K 次". The mean and the (population) standard deviation are over the rounds that arrived.
std::string practiceSummary(const std::vector<PracticeRound> &rounds);

} // namespace kestrova
