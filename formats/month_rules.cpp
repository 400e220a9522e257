/*
 * Judges single cells of a month, returning the expected content as text, or an empty string when
 * the cell is good.
 */
#include "formats/month_rules.h"

#include "formats/formula_guard.h"
#include "formats/utf8.h"

#include <algorithm>

namespace kestrova {

namespace {

bool hasControlCharacter(const std::string &text)
{
    // Without the cast, bytes of UTF-8 text above 127 would be negative where char is signed and
    // count as control characters.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

} // namespace

bool isValidPrice(const std::string &text)
{
    // The first digit may not be zero, so "01234" is refused although it has five digits.
    if (text.size() != 5 || text[0] < '1' || text[0] > '9')
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string priceProblem(const std::string &text, const std::string &previous)
{
    if (!isValidPrice(text))
        return "五位数的价格（10000–99999）";
    // Prices of five digits each compare as their texts do.
    if (isValidPrice(previous) && text < previous)
        return "不低于上一秒的价格（" + previous + "）";
    return {};
}

std::string submissionProblem(const std::string &text)
{
    if (characterCount(text) > MaxSubmissionLength || hasControlCharacter(text))
        return "提交时间（至多 " + std::to_string(MaxSubmissionLength) + " 个字符）";
    if (startsLikeFormula(text))
        return "不以 =、+、-、@ 开头的提交时间（电子表格会把它当作公式）";
    return {};
}

} // namespace kestrova
