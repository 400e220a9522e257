#include "auction/practice_merge.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <set>
#include <tuple>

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

// What a round holds, to tell two rounds apart by.
auto contentsOf(const PracticeRound &round)
{
    const PlannedResult &result = round.result;
    return std::make_tuple(playedAt(round.when), result.month, round.speed, result.watchSecond, result.add,
                           result.submit, result.priceRead, result.bid, result.sent, result.arrived, result.close,
                           result.outcome, result.tries);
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
    using Contents = decltype(contentsOf(std::declval<const PracticeRound &>()));
    const auto contentsOfAll = [](const std::vector<PracticeRound> &rounds) {
        std::vector<Contents> all;
        all.reserve(rounds.size());
        for (const PracticeRound &round : rounds)
            all.push_back(contentsOf(round));
        return all;
    };
    const std::vector<Contents> theirContents = contentsOfAll(theirs);
    const std::vector<Contents> ourContents = contentsOfAll(ours);
    const std::set<Contents> inOurs(ourContents.begin(), ourContents.end());

    MergedRecord merged;
    std::vector<std::string> played; // each merged round's time, as playedAt gives it
    std::set<Contents> taken;
    const auto take = [&](const PracticeRound &round, const Contents &contents) {
        merged.rounds.push_back(round);
        played.push_back(std::get<0>(contents));
    };
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        if (taken.insert(theirContents[i]).second) {
            take(theirs[i], theirContents[i]);
            merged.onlyInTheirs += inOurs.count(theirContents[i]) ? 0 : 1;
        }
    }
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // Every round of theirs is taken already.
        if (taken.insert(ourContents[i]).second) {
            take(ours[i], ourContents[i]);
            ++merged.onlyInOurs;
        }
    }
    // The time a round was played, as playedAt writes it, sorts as the time does.
    std::vector<std::size_t> order(merged.rounds.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return played[a] < played[b]; });
    std::vector<PracticeRound> sorted;
    sorted.reserve(order.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(merged.rounds[i]));
    merged.rounds = std::move(sorted);
    return merged;
}

} // namespace kestrova
