#pragma once

#include "auction/planned_round.h"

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
    // How the auction took the last bid, in the judge's words ("成交", "差 300", "超出区间
    // +400", "未到达"), or "未出价".
    std::string outcome = "未出价";
    int tries = 0; // the bids sent, each refused one typed again

    static PracticeRound of(const replay::PlannedResult &result, std::string when, double speed);
    bool covered() const { return outcome == "成交"; }
    // The last bid was refused for being out of the window.
    bool refusedAtLast() const { return outcome.rfind("超出区间", 0) == 0; }
    // The bids the auction refused for the window: all of them when the last was, else all
    // but the last.
    int refusals() const;
    // The bid minus the close, when there was a bid: under 0, the bid was short.
    std::optional<int> margin() const;
    bool typingSlip() const { return bid && priceRead && *bid != *priceRead + add; }
    // Arrival minus the planned submit second.
    std::optional<double> offset() const;

    bool operator==(const PracticeRound &) const = default;
};

// The practice record's file, practice.csv: a header line, then a round a line, oldest
// first. Every cell is guarded against formulas, and read back as it was. A file written
// before the bid rules (without 结果 and 出价次数) still reads: each round judged as it was
// then, by its one bid against the close.
std::string writePracticeFile(const std::vector<PracticeRound> &rounds);
// The file's parts: its header line, and one round's line, each with its line break, so
// that a round is added to the file by adding its line.
std::string practiceFileHeader();
std::string practiceFileLine(const PracticeRound &round);

struct PracticeFileReading {
    std::vector<PracticeRound> rounds;
    std::string problem; // empty when the file was read whole
};
PracticeFileReading readPracticeFile(std::string_view utf8);

// Two versions of the record as one, merged by rows: every round of either, once (two rounds
// are one when the file writes them alike), in the order they were played; how many of
// each were not in the other.
struct MergedRecord {
    std::vector<PracticeRound> rounds;
    std::size_t onlyInTheirs = 0;
    std::size_t onlyInOurs = 0;
};
MergedRecord mergedByRows(const std::vector<PracticeRound> &theirs, const std::vector<PracticeRound> &ours);

// The record in one line: "共 N 轮，成交 M 轮（x%）；超出区间 R 次；到达时刻 平均 55.3 秒，标准差
// 0.4 秒；输入失误 K 次". The mean and the (population) standard deviation are over the rounds
// that arrived.
std::string practiceSummary(const std::vector<PracticeRound> &rounds);

} // namespace kestrova
