/*
 * Turns practice rounds into lines of a CSV file and back, merges two lists of rounds into one,
 * and sums a list up in a sentence. A round starts as a replay result copied into a PracticeRound;
 * its line is then built cell by cell in the order of Columns, and the reader takes the cells back
 * by position. The merge reuses the line writer, so two rounds are the same when their written
 * lines are. The derived figures, such as the margin and the count of refusals, are worked out
 * from the stored fields at each call.
 */
#include "auction/practice_record.h"

#include "formats/csv.h"
#include "formats/formula_guard.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <unordered_set>
#include <utility>

namespace kestrova {

namespace {

// The order is the file's format and is repeated by hand: practiceFileLine writes its cells in it,
// and readPracticeFile takes them by index (3 for 看价秒, 14 for 出价次数). A column moved here has to
// move in both.
const std::vector<std::string> Columns = {"练习时间",   "月份",     "速度", "看价秒", "加价",
                                          "计划出价秒", "看到价格", "出价", "发出秒", "到达秒",
                                          "收盘",       "覆盖",     "差额", "结果",   "出价次数"};
// The columns of a file written before the bid rules: the first ones of today's.
constexpr std::size_t ColumnsBeforeRules = 13;

// A round recorded before the bid rules, judged as it was then: its one bid against the close.
std::string outcomeAsRecorded(const PracticeRound &round)
{
    if (!round.bid)
        return "未出价";
    if (!round.arrivedAt)
        return "未到达";
    // A bid of 89300 against a close of 89500 gives "差 200". A bid equal to the close is not
    // short, and a round with no close falls through to 成交.
    if (round.close && *round.bid < *round.close)
        return "差 " + std::to_string(*round.close - *round.bid);
    return "成交";
}

std::string tenths(double value)
{
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 1);
    return {text.data(), written.ptr};
}

// An absent value becomes an empty cell, which integerOf and secondsOf read back as absent.
template <typename T, typename Write>
std::string optionalText(const std::optional<T> &value, Write write)
{
    return value ? write(*value) : std::string();
}

std::string integerText(int value) { return std::to_string(value); }

// A whole number as the file writes one: digits only.
std::optional<int> integerOf(const std::string &text)
{
    // Nine digits at most, so 999999999 is the largest value and stoi cannot overflow an int. A
    // sign or a decimal point makes the text no number.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

std::optional<double> secondsOf(const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    std::size_t used = 0;
    try {
        const double value = std::stod(text, &used);
        // stod stops at the first character it can't use: "55x" gives 55 with one character left
        // over, and is refused here. Text with no number, or one out of range, throws and ends as
        // none; "inf" and "nan" parse but are not finite.
        if (used == text.size() && std::isfinite(value))
            return value;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

} // namespace

PracticeRound PracticeRound::of(const replay::PlannedResult &result, std::string when, double speed)
{
    PracticeRound round;
    round.when = std::move(when);
    round.month = result.header;
    round.speed = speed;
    round.watchSecond = result.plan.watchSecond;
    round.add = result.plan.add;
    round.submitSecond = result.plan.submit.secondsPast1129();
    round.priceRead = result.priceRead;
    round.bid = result.bid;
    round.sentAt = result.sentAt;
    round.arrivedAt = result.arrivedAt;
    round.close = result.close;
    if (result.outcome)
        round.outcome = result.outcome->text();
    round.tries = result.tries;
    return round;
}

// Unless the last try was refused, one of the tries was not a refusal: 3 tries give 2 refusals, or
// 3 when the last was refused too. The test for zero tries keeps the result from being -1.
int PracticeRound::refusals() const { return refusedAtLast() || tries == 0 ? tries : tries - 1; }

std::optional<int> PracticeRound::margin() const
{
    if (!bid || !close)
        return std::nullopt;
    // Negative when the bid is below the close: 89300 against 89500 gives -200.
    return *bid - *close;
}

std::optional<double> PracticeRound::offset() const
{
    if (!arrivedAt)
        return std::nullopt;
    // Positive when the bid arrived later than the planned second, negative when earlier.
    return *arrivedAt - submitSecond;
}

std::string practiceFileHeader() { return writeCsv({Columns}); }

std::string practiceFileLine(const PracticeRound &round)
{
    std::string line;
    bool first = true;
    const auto cell = [&](const std::string &text) {
        if (!std::exchange(first, false))
            line += ',';
        // Guarded first, then quoted for CSV; the reader undoes the two in the opposite order.
        appendCsvField(line, guardedCell(text));
    };
    cell(round.when);
    cell(round.month);
    cell(tenths(round.speed));
    cell(integerText(round.watchSecond));
    cell(integerText(round.add));
    cell(tenths(round.submitSecond));
    cell(optionalText(round.priceRead, integerText));
    cell(optionalText(round.bid, integerText));
    cell(optionalText(round.sentAt, tenths));
    cell(optionalText(round.arrivedAt, tenths));
    cell(optionalText(round.close, integerText));
    // This cell and the margin's after it are derived. readPracticeFile skips both (indexes 11 and
    // 12), so editing them in the file changes nothing in the round.
    cell(round.covered() ? "是" : "否");
    cell(optionalText(round.margin(), integerText));
    cell(round.outcome);
    cell(integerText(round.tries));
    return line + "\r\n";
}

std::string writePracticeFile(const std::vector<PracticeRound> &rounds)
{
    std::string file = practiceFileHeader();
    for (const PracticeRound &round : rounds)
        file += practiceFileLine(round);
    return file;
}

PracticeFileReading readPracticeFile(std::string_view utf8)
{
    PracticeFileReading reading;
    try {
        CsvReader reader(utf8, Columns.size() + 1);
        CsvRecord record;
        if (!reader.next(record))
            return reading; // an empty file is an empty record
        const std::size_t columns = record.size();
        for (std::size_t column = 0; column < columns; ++column) {
            // The count is tested before the name, which keeps the index inside Columns: a header
            // of 16 cells is refused on the first pass.
            if ((columns != Columns.size() && columns != ColumnsBeforeRules) ||
                record[column].text != Columns[column]) {
                reading.problem = "第 1 行不是练习记录的标题行";
                return reading;
            }
        }
        while (reader.next(record)) {
            const int line = record.front().line;
            std::vector<std::string> cells;
            for (const CsvField &field : record)
                cells.emplace_back(unguardedCell(field.text));
            PracticeRound round;
            // The cells are parsed before their number is checked below, so each index is guarded;
            // a missing cell reads as empty text, which is no number.
            const auto watch = integerOf(cells.size() > 3 ? cells[3] : "");
            const auto add = integerOf(cells.size() > 4 ? cells[4] : "");
            const auto speed = secondsOf(cells.size() > 2 ? cells[2] : "");
            const auto submit = secondsOf(cells.size() > 5 ? cells[5] : "");
            // The older layout has no such column; the 0 only lets the check below pass, and the
            // real count is set from the bid further down.
            const auto tries =
                columns == Columns.size() ? integerOf(cells.size() > 14 ? cells[14] : "") : std::optional<int>(0);
            // Past this check the line has exactly the header's number of cells, so the plain
            // indexes below are in range. The rounds read before a bad line stay in the result
            // beside the problem.
            if (cells.size() != columns || !watch || !add || !speed || !submit || !tries) {
                reading.problem = "第 " + std::to_string(line) + " 行不是一轮练习";
                return reading;
            }
            round.when = cells[0];
            round.month = cells[1];
            round.speed = *speed;
            round.watchSecond = *watch;
            round.add = *add;
            round.submitSecond = *submit;
            // Unlike the required cells above, these may be empty: text that is no number leaves
            // the value absent and the reading goes on.
            round.priceRead = integerOf(cells[6]);
            round.bid = integerOf(cells[7]);
            round.sentAt = secondsOf(cells[8]);
            round.arrivedAt = secondsOf(cells[9]);
            round.close = integerOf(cells[10]);
            if (columns == Columns.size()) {
                round.outcome = cells[13];
                round.tries = *tries;
            } else {
                // Needs the bid, the arrival and the close, so it comes after they are set.
                round.outcome = outcomeAsRecorded(round);
                round.tries = round.bid ? 1 : 0;
            }
            reading.rounds.push_back(std::move(round));
        }
    } catch (const CsvError &error) {
        reading.problem = error.what();
    }
    return reading;
}

MergedRecord mergedByRows(const std::vector<PracticeRound> &theirs, const std::vector<PracticeRound> &ours)
{
    const auto linesOf = [](const std::vector<PracticeRound> &rounds) {
        std::vector<std::string> lines;
        lines.reserve(rounds.size());
        for (const PracticeRound &round : rounds)
            lines.push_back(practiceFileLine(round));
        return lines;
    };
    const std::vector<std::string> theirLines = linesOf(theirs);
    const std::vector<std::string> ourLines = linesOf(ours);
    // The sets hold views into the two vectors of lines, which must stay alive and unchanged until
    // the merge is done.
    const std::unordered_set<std::string_view> inOurs(ourLines.begin(), ourLines.end());

    MergedRecord merged;
    std::unordered_set<std::string_view> taken;
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        // A repeat within theirs is dropped and not counted. Theirs A, A, B and ours B, C give A,
        // B, C, with one only in theirs and one only in ours. Rounds with equal times keep this
        // order through the stable sort, theirs first.
        if (taken.insert(theirLines[i]).second) {
            merged.rounds.push_back(theirs[i]);
            merged.onlyInTheirs += inOurs.count(theirLines[i]) ? 0 : 1;
        }
    }
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // Every round of theirs is taken already.
        if (taken.insert(ourLines[i]).second) {
            merged.rounds.push_back(ours[i]);
            ++merged.onlyInOurs;
        }
    }
    // The time a round was played is written so that its text sorts as the time does.
    std::stable_sort(merged.rounds.begin(), merged.rounds.end(),
                     [](const PracticeRound &a, const PracticeRound &b) { return a.when < b.when; });
    return merged;
}

std::string practiceSummary(const std::vector<PracticeRound> &rounds)
{
    if (rounds.empty())
        return "还没有练习记录";
    int covered = 0;
    int refusals = 0;
    int slips = 0;
    std::vector<double> arrivals;
    for (const PracticeRound &round : rounds) {
        covered += round.covered() ? 1 : 0;
        refusals += round.refusals();
        slips += round.typingSlip() ? 1 : 0;
        if (round.arrivedAt)
            arrivals.push_back(*round.arrivedAt);
    }
    // Not zero, since an empty list has returned above. Two rounds covered of three give 67%.
    const auto count = static_cast<double>(rounds.size());
    std::string text = "共 " + std::to_string(rounds.size()) + " 轮，成交 " + std::to_string(covered) + " 轮（" +
                       std::to_string(std::lround(100.0 * covered / count)) + "%）；超出区间 " +
                       std::to_string(refusals) + " 次；";
    if (arrivals.empty()) {
        text += "没有按时到达的出价";
    } else {
        double mean = 0;
        for (const double arrival : arrivals)
            mean += arrival;
        mean /= static_cast<double>(arrivals.size());
        double variance = 0;
        for (const double arrival : arrivals)
            variance += (arrival - mean) * (arrival - mean);
        // Divided by the number of arrivals, not one less, so a single arrival gives a deviation
        // of 0.0. Arrivals at 54 and 56 give a mean of 55.0 and a deviation of 1.0; rounds with no
        // arrival are left out of both.
        variance /= static_cast<double>(arrivals.size());
        text += "到达时刻 平均 " + tenths(mean) + " 秒，标准差 " + tenths(std::sqrt(variance)) + " 秒";
    }
    return text + "；输入失误 " + std::to_string(slips) + " 次";
}

} // namespace kestrova
