#include "auction/practice_merge.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace kestrova {

namespace {

// The numbers of `text` between the separators `between`, each of digits only; none when
// there are not `count` of them.
template <std::size_t Count>
std::optional<std::array<int, Count>> numbersOf(std::string_view text, std::string_view between)
{
    std::array<int, Count> numbers{};
    for (std::size_t i = 0; i < Count; ++i) {
        const std::size_t end = i + 1 < Count ? text.find_first_of(between) : text.size();
        if (end == std::string_view::npos || end == 0 || end > 4)
            return std::nullopt;
        const auto [rest, error] = std::from_chars(text.data(), text.data() + end, numbers[i]);
        if (error != std::errc() || rest != text.data() + end)
            return std::nullopt;
        text.remove_prefix(std::min(text.size(), end + 1));
    }
    return numbers;
}

struct Date {
    int year, month, day;
};

std::optional<Date> dateOf(std::string_view text)
{
    const auto parts = numbersOf<3>(text, "-/.");
    if (!parts)
        return std::nullopt;
    const auto [first, second, third] = *parts;
    Date date{};
    if (first >= 1000) {
        date = {first, second, third};
    } else if (third >= 1000 && (first > 12 || first == second)) {
        date = {third, second, first};
    } else if (third >= 1000 && second > 12) {
        date = {third, first, second};
    } else {
        return std::nullopt; // year last with day and month both up to 12: either may be first
    }
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31)
        return std::nullopt;
    return date;
}

// "1:30", "01:30:00", "01:30:00.000": the seconds' fraction, if any, all zeros.
std::optional<std::array<int, 3>> timeOf(std::string_view text)
{
    if (const std::size_t point = text.find('.'); point != std::string_view::npos) {
        if (point + 1 == text.size() || text.find_first_not_of('0', point + 1) != std::string_view::npos)
            return std::nullopt;
        text = text.substr(0, point);
    }
    std::optional<std::array<int, 3>> time = numbersOf<3>(text, ":");
    if (!time) {
        const auto minutes = numbersOf<2>(text, ":");
        if (!minutes)
            return std::nullopt;
        time = std::array<int, 3>{(*minutes)[0], (*minutes)[1], 0};
    }
    const auto [hour, minute, second] = *time;
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return time;
}

// What a round holds, written so that two rounds holding the same write the same: the time
// played as playedAt gives it, each text with its length, each number as a number.
std::string contentsOf(const PracticeRound &round)
{
    std::string contents;
    const auto text = [&contents](const std::string &value) { contents += std::to_string(value.size()) + ':' + value; };
    const auto number = [&contents](const auto &value) {
        std::array<char, 32> digits{};
        // The shortest form that reads back as the same number: equal numbers write alike.
        const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        contents.append(digits.data(), written.ptr);
        contents += ',';
    };
    const auto optional = [&number, &contents](const auto &value) {
        if (value)
            number(*value);
        else
            contents += '-';
    };
    const auto moment = [&optional](const std::optional<Moment> &value) {
        optional(value ? std::optional(value->tenths()) : std::nullopt);
    };
    const PlannedResult &result = round.result;
    text(playedAt(round.when));
    text(result.month);
    number(round.speed);
    number(result.watchSecond);
    number(result.add);
    number(result.submit.tenths());
    optional(result.priceRead);
    optional(result.bid);
    moment(result.sent);
    moment(result.arrived);
    optional(result.close);
    if (result.outcome) {
        number(static_cast<int>(result.outcome->kind));
        number(result.outcome->by);
        number(result.outcome->step);
    } else {
        contents += '-';
    }
    number(result.tries);
    // A round played to the moment of arrival and its twin played to the send are two: each
    // measures the send error its own way.
    number(static_cast<int>(result.submitMeaning));
    return contents;
}

} // namespace

std::string playedAt(const std::string &when)
{
    const std::size_t gap = when.find_first_of(" T");
    if (gap == std::string::npos)
        return when;
    const std::optional<Date> date = dateOf(std::string_view(when).substr(0, gap));
    const std::optional<std::array<int, 3>> time = timeOf(std::string_view(when).substr(gap + 1));
    if (!date || !time)
        return when;
    std::array<char, 80> text{}; // room for any int, which none of them is beyond four digits
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d:%02d", date->year, date->month, date->day,
                  (*time)[0], (*time)[1], (*time)[2]);
    return text.data();
}

MergedRecord mergedByRows(const std::vector<PracticeRound> &theirs, const std::vector<PracticeRound> &ours)
{
    const auto contentsOfAll = [](const std::vector<PracticeRound> &rounds) {
        std::vector<std::string> all;
        all.reserve(rounds.size());
        for (const PracticeRound &round : rounds)
            all.push_back(contentsOf(round));
        return all;
    };
    const std::vector<std::string> theirContents = contentsOfAll(theirs);
    const std::vector<std::string> ourContents = contentsOfAll(ours);
    const std::unordered_set<std::string_view> inOurs(ourContents.begin(), ourContents.end());

    MergedRecord merged;
    std::unordered_set<std::string_view> taken;
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        if (taken.insert(theirContents[i]).second) {
            merged.rounds.push_back(theirs[i]);
            merged.onlyInTheirs += inOurs.count(theirContents[i]) ? 0 : 1;
        }
    }
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // Every round of theirs is taken already.
        if (taken.insert(ourContents[i]).second) {
            merged.rounds.push_back(ours[i]);
            ++merged.onlyInOurs;
        }
    }
    // The time a round was played, as playedAt writes it, sorts as the time does.
    std::vector<std::pair<std::string, std::size_t>> order;
    order.reserve(merged.rounds.size());
    for (std::size_t i = 0; i < merged.rounds.size(); ++i)
        order.emplace_back(playedAt(merged.rounds[i].when), i);
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<PracticeRound> sorted;
    sorted.reserve(order.size());
    for (const auto &[played, i] : order)
        sorted.push_back(std::move(merged.rounds[i]));
    merged.rounds = std::move(sorted);
    return merged;
}

} // namespace kestrova
