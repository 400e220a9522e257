#include "formats/formula_guard.h"

#include <algorithm>

namespace kestrova {

namespace {

constexpr char Apostrophe = '\'';

// A negative number, which spreadsheets read as a number: "-100".
bool isNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text after the apostrophes it starts with.
std::string_view afterApostrophes(std::string_view text)
{
    return text.substr(std::min(text.find_first_not_of(Apostrophe), text.size()));
}

} // namespace

bool startsLikeFormula(std::string_view text)
{
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

std::string guardedCell(std::string_view text)
{
    // Text that already starts with apostrophes before a formula character ("'-x") gets one
    // more too, so that reading back always takes exactly one off.
    const std::string_view rest = afterApostrophes(text);
    const bool guard = rest.size() < text.size() ? startsLikeFormula(rest) : startsLikeFormula(text) && !isNumber(text);
    return guard ? Apostrophe + std::string(text) : std::string(text);
}

std::string_view unguardedCell(std::string_view text)
{
    const std::string_view rest = afterApostrophes(text);
    if (rest.size() < text.size() && startsLikeFormula(rest))
        text.remove_prefix(1);
    return text;
}

} // namespace kestrova
