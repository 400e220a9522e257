#include "auction/practice_file.h"

#include "auction/plan.h"
#include "formats/csv.h"
#include "formats/formula_guard.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace kestrova {

namespace {

// The file's columns, in their order.
enum Column : std::size_t {
    When,
    MonthName,
    Speed,
    Watch,
    Add,
    Submit,
    PriceRead,
    Bid,
    Sent,
    Arrived,
    Close,
    Covered,
    Margin,
    Outcome,
    Tries,
    Meaning,
    ColumnCount,
};
const std::array<std::string, ColumnCount> Columns = {"练习时间", "月份", "速度",     "看价秒",  "加价", "计划出价秒",
                                                      "看到价格", "出价", "发出秒",   "到达秒",  "收盘", "覆盖",
                                                      "差额",     "结果", "出价次数", "计划时刻"};
// A file written before the bid rules has the columns up to the outcome's; one written
// before the submit moment's meaning was kept, those before 计划时刻.
constexpr std::size_t ColumnsBeforeRules = Outcome;
constexpr std::size_t ColumnsBeforeMeaning = Meaning;
// What the meaning's cell says of a round whose submit moment was the send; empty, the
// arrival (as in a file written before the column).
const std::string SentWords = "发出";

// The columns a file or a line has: each version's, up to its last.
bool isLayout(std::size_t columns)
{
    return columns == ColumnsBeforeRules || columns == ColumnsBeforeMeaning || columns == ColumnCount;
}

// A spreadsheet program saves every line with as many cells as its widest (or more, once a
// cell right of the record was touched), the cells it adds empty: more than this, no
// spreadsheet's row holds.
constexpr std::size_t MostCellsRead = 1024;

// A record's cells, unguarded, without the empty ones at its end beyond the first `least`.
std::vector<std::string> cellsOf(const CsvRecord &record, std::size_t least)
{
    std::vector<std::string> cells;
    cells.reserve(record.size());
    for (const CsvField &field : record)
        cells.emplace_back(unguardedCell(field.text));
    while (cells.size() > least && cells.back().empty())
        cells.pop_back();
    return cells;
}

// A round recorded before the bid rules, judged as it was then: its one bid against the close.
std::optional<BidOutcome> outcomeAsRecorded(const PlannedResult &result)
{
    using Kind = BidJudgement::Kind;
    if (!result.bid)
        return std::nullopt;
    if (!result.arrived)
        return BidOutcome{Kind::NotArrived};
    if (result.close && *result.bid < *result.close)
        return BidOutcome{Kind::Short, *result.close - *result.bid};
    return BidOutcome{Kind::Won};
}

// The first whole number in the judge's words, with its sign: 300 in "差 300", -400 in
// "超出区间 -400", 50 in "不是 50 的整数倍".
std::optional<int> numberIn(const std::string &words)
{
    const std::size_t at = words.find_first_of("+-0123456789");
    if (at == std::string::npos)
        return std::nullopt;
    const char *first = words.data() + at + (words[at] == '+' ? 1 : 0);
    int number = 0;
    if (std::from_chars(first, words.data() + words.size(), number).ec != std::errc())
        return std::nullopt;
    return number;
}

// The outcome the judge's words say, each kind tried as the writer writes it: what the
// file says is what the record keeps. None for words the judge never says.
std::optional<BidOutcome> outcomeOfWords(const std::string &words)
{
    using Kind = BidJudgement::Kind;
    const std::optional<int> number = numberIn(words);
    for (const Kind kind :
         {Kind::Won, Kind::Tie, Kind::Short, Kind::OutOfWindow, Kind::NotArrived, Kind::NotWholeStep, Kind::NoPrice}) {
        BidOutcome outcome{kind};
        if (number && (kind == Kind::Short || kind == Kind::OutOfWindow))
            outcome.by = *number;
        if (number && kind == Kind::NotWholeStep)
            outcome.step = *number;
        if (outcome.text() == words)
            return outcome;
    }
    return std::nullopt;
}

// What the outcome's cell says of `result`: none for no bid. Words the judge never says (the
// file edited by hand) are judged as a round recorded before the rules.
std::optional<BidOutcome> outcomeRead(const std::string &words, const PlannedResult &result)
{
    if (words == NoBidWords)
        return std::nullopt;
    if (std::optional<BidOutcome> outcome = outcomeOfWords(words))
        return outcome;
    return outcomeAsRecorded(result);
}

std::string momentText(Moment moment) { return tenthsText(moment.secondsPast1129()); }

template <typename T, typename Write>
std::string optionalText(const std::optional<T> &value, Write write)
{
    return value ? write(*value) : std::string();
}

std::string integerText(int value) { return std::to_string(value); }

std::optional<double> numberOf(const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    std::size_t used = 0;
    try {
        const double value = std::stod(text, &used);
        if (used == text.size() && std::isfinite(value))
            return value;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

// A whole number as the file writes one, digits only, or as a spreadsheet may rewrite it,
// with a fraction of nothing: "89500", "89500.0".
std::optional<int> integerOf(const std::string &text)
{
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    if (whole.empty() || whole.size() > 9 || whole.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    if (point != std::string::npos &&
        (point + 1 == text.size() || text.find_first_not_of('0', point + 1) != std::string::npos))
        return std::nullopt;
    return std::stoi(whole);
}

// A moment in seconds past 11:29, to the nearest tenth: "55.0", or "55" as a spreadsheet
// may rewrite it.
std::optional<Moment> momentOf(const std::string &text)
{
    const std::optional<double> seconds = numberOf(text);
    const std::optional<int> tenths = seconds ? nearestTenths(*seconds) : std::nullopt;
    return tenths ? std::optional(Moment::inTenths(*tenths)) : std::nullopt;
}

// The header of a file of the first `columns` columns.
std::string headerOf(std::size_t columns)
{
    return writeCsv(
        {std::vector<std::string>(Columns.begin(), Columns.begin() + static_cast<std::ptrdiff_t>(columns))});
}

// The round's line, of the first `columns` columns.
std::string lineOf(const PracticeRound &round, std::size_t columns)
{
    const PlannedResult &result = round.result;
    std::array<std::string, ColumnCount> cells;
    cells[When] = round.when;
    cells[MonthName] = result.month;
    cells[Speed] = tenthsText(round.speed);
    cells[Watch] = integerText(result.watchSecond);
    cells[Add] = integerText(result.add);
    cells[Submit] = momentText(result.submit);
    cells[PriceRead] = optionalText(result.priceRead, integerText);
    cells[Bid] = optionalText(result.bid, integerText);
    cells[Sent] = optionalText(result.sent, momentText);
    cells[Arrived] = optionalText(result.arrived, momentText);
    cells[Close] = optionalText(result.close, integerText);
    cells[Covered] = result.covered() ? "是" : "否";
    cells[Margin] = optionalText(result.margin(), integerText);
    cells[Outcome] = result.outcomeWords();
    cells[Tries] = integerText(result.tries);
    cells[Meaning] = result.submitMeaning == PlannedResult::SubmitMeaning::Send ? SentWords : std::string();
    std::string line;
    for (std::size_t column = 0; column < columns; ++column) {
        if (column > 0)
            line += ',';
        appendCsvField(line, guardedCell(cells[column]));
    }
    return line + "\r\n";
}

// The round a line of a layout's cells holds, the cells unguarded; none when it is not one.
std::optional<PracticeRound> roundOf(const std::vector<std::string> &cells)
{
    using Meant = PlannedResult::SubmitMeaning;
    const bool withRules = cells.size() > ColumnsBeforeRules;
    const bool withMeaning = cells.size() > ColumnsBeforeMeaning;
    const auto watch = integerOf(cells[Watch]);
    const auto add = integerOf(cells[Add]);
    const auto speed = numberOf(cells[Speed]);
    const auto submit = momentOf(cells[Submit]);
    const auto tries = withRules ? integerOf(cells[Tries]) : std::optional<int>(0);
    const std::string meaning = withMeaning ? cells[Meaning] : std::string();
    if (!watch || !add || !speed || !submit || !tries || !(meaning.empty() || meaning == SentWords))
        return std::nullopt;
    PracticeRound round{cells[When], *speed, {}};
    PlannedResult &result = round.result;
    result.month = cells[MonthName];
    result.watchSecond = *watch;
    result.add = *add;
    result.submit = *submit;
    result.priceRead = integerOf(cells[PriceRead]);
    result.bid = integerOf(cells[Bid]);
    result.sent = momentOf(cells[Sent]);
    result.arrived = momentOf(cells[Arrived]);
    result.close = integerOf(cells[Close]);
    if (withRules) {
        result.outcome = outcomeRead(cells[Outcome], result);
        result.tries = *tries;
    } else {
        result.outcome = outcomeAsRecorded(result);
        result.tries = result.bid ? 1 : 0;
    }
    result.submitMeaning = meaning == SentWords ? Meant::Send : Meant::Arrival;
    return round;
}

} // namespace

std::string tenthsText(double seconds)
{
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed, 1);
    return {text.data(), written.ptr};
}

std::string practiceFileHeader() { return headerOf(ColumnCount); }

std::string practiceFileLine(const PracticeRound &round) { return lineOf(round, ColumnCount); }

std::string writePracticeFile(const std::vector<PracticeRound> &rounds)
{
    // A record of rounds all played before the meaning was kept writes as it was read.
    const bool allBefore = !rounds.empty() && std::all_of(rounds.begin(), rounds.end(), [](const PracticeRound &round) {
        return round.result.submitMeaning == PlannedResult::SubmitMeaning::Arrival;
    });
    const std::size_t columns = allBefore ? ColumnsBeforeMeaning : ColumnCount;
    std::string file = headerOf(columns);
    for (const PracticeRound &round : rounds)
        file += lineOf(round, columns);
    return file;
}

PracticeFileReading readPracticeFile(std::string_view utf8)
{
    PracticeFileReading reading;
    try {
        CsvReader reader(utf8, MostCellsRead);
        CsvRecord record;
        if (!reader.next(record))
            return reading; // an empty file is an empty record
        const std::vector<std::string> header = cellsOf(record, 1);
        const std::size_t columns = header.size();
        for (std::size_t column = 0; column < columns; ++column) {
            if (reader.cutShort() || !isLayout(columns) || header[column] != Columns[column]) {
                reading.problem = "第 1 行不是练习记录的标题行";
                return reading;
            }
        }
        while (reader.next(record)) {
            // A line of empty cells, or an empty line, holds no round: rows a spreadsheet
            // cleared and kept, a line break written twice.
            const bool blank =
                std::all_of(record.begin(), record.end(), [](const CsvField &field) { return field.text.empty(); });
            if (blank && !reader.cutShort())
                continue;
            const std::vector<std::string> cells = cellsOf(record, columns);
            // A line has the header's columns, or a later version's: rounds are added to the
            // end of a file as it is, whichever version wrote its header.
            std::optional<PracticeRound> round =
                !reader.cutShort() && isLayout(cells.size()) && cells.size() >= columns ? roundOf(cells) : std::nullopt;
            if (!round) {
                reading.problem = "第 " + std::to_string(record.front().line) + " 行不是一轮练习";
                return reading;
            }
            reading.rounds.push_back(std::move(*round));
        }
    } catch (const CsvError &error) {
        reading.problem = error.what();
    }
    return reading;
}

} // namespace kestrova
