/*
 * Marks text that a spreadsheet would take for a formula with a leading apostrophe, and removes
 * that mark again on reading.
 */
#include "analysis/formula_guard.h"

#include <algorithm>

namespace kestrova {

namespace {

constexpr char Apostrophe = '\'';

// A negative number, which spreadsheets read as a number: "-100".
bool isNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    // The emptiness check matters because all_of holds for empty text: a lone "-" is not a number.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool startsLikeFormula(std::string_view text)
{
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

std::string guardedCell(std::string_view text)
{
    // "-100" stays as it is, while "-1+2" becomes "'-1+2".
    if (startsLikeFormula(text) && !isNumber(text))
        return Apostrophe + std::string(text);
    return std::string(text);
}

std::string_view unguardedCell(std::string_view text)
{
    // The apostrophe goes only when formula-like text follows it, so "'abc" stays whole.
    if (text.size() > 1 && text.front() == Apostrophe && startsLikeFormula(text.substr(1)))
        text.remove_prefix(1);
    return text;
}

} // namespace kestrova
