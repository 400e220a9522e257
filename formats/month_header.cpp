/*
 * Brings month headers to one kept form, judges them and derives the key by which lookalikes are
 * found. Text is decoded to code points, filtered and encoded again, with the Unicode folding
 * supplied by the caller. headerProblem() expects the result of normalisedHeader(), since it does
 * not trim and counts whatever it is given towards the length.
 */
#include "formats/month_header.h"

#include "formats/formula_guard.h"
#include "formats/utf8.h"

#include <algorithm>
#include <array>

namespace kestrova {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Characters that draw nothing: spaces, format characters, fillers and variation selectors.
constexpr std::array<Range, 21> Invisible = {{
    {0x0020, 0x0020},   {0x00A0, 0x00A0},   {0x00AD, 0x00AD},   {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160},
    {0x1680, 0x1680},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x2000, 0x200F}, {0x202A, 0x202F}, {0x205F, 0x206F},
    {0x2800, 0x2800},   {0x3000, 0x3000},   {0x3164, 0x3164},   {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE007F}, {0xE0100, 0xE01EF},
}};

bool isInvisible(char32_t point)
{
    return std::any_of(Invisible.begin(), Invisible.end(),
                       [point](const Range &range) { return point >= range.first && point <= range.last; });
}

// Control characters, and the line and paragraph separators that break a header over lines.
bool breaksTheLine(char32_t point)
{
    // None of these points is in Invisible, so trimming leaves them in place, even at the ends,
    // and headerProblem() can report them.
    return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0x2028 || point == 0x2029;
}

std::vector<char32_t> trimmed(std::vector<char32_t> points)
{
    const auto visible = [](char32_t point) { return !isInvisible(point); };
    const auto first = std::find_if(points.begin(), points.end(), visible);
    // base() points just past the last visible character. With nothing visible, first is the end
    // and last the beginning, so the test below yields an empty header.
    const auto last = std::find_if(points.rbegin(), points.rend(), visible).base();
    return first < last ? std::vector<char32_t>(first, last) : std::vector<char32_t>();
}

std::string identity(const std::string &text) { return text; }

} // namespace

UnicodeForms unchangedForms() { return {identity, identity}; }

std::string normalisedHeader(const std::string &header, const UnicodeForms &forms)
{
    return toUtf8(trimmed(codePoints(forms.composed(header))));
}

std::string headerProblem(const std::string &header)
{
    const std::vector<char32_t> points = codePoints(header);
    if (std::any_of(points.begin(), points.end(), breaksTheLine))
        return "不含控制字符或换行符的月份标题";
    // True for an empty header as well. The control character test has already caught a leading
    // tab or carriage return, so the formula message below need not name them.
    if (std::all_of(points.begin(), points.end(), isInvisible))
        return "看得见的月份标题（不能为空或只有空白）";
    if (startsLikeFormula(header))
        return "不以 =、+、-、@ 开头的月份标题（电子表格会把它当作公式）";
    if (static_cast<int>(points.size()) > MaxHeaderLength)
        return "月份标题（1 到 " + std::to_string(MaxHeaderLength) + " 个字符）";
    return {};
}

std::string headerKey(const std::string &header, const UnicodeForms &forms)
{
    // Compatibility forms of spaces fold to U+0020, which shows as a gap and stays.
    std::vector<char32_t> points = codePoints(forms.compatible(header));
    // "A", U+200B, "B" gets the same key as "AB", while "A B" keeps its space and stays different.
    std::erase_if(points, [](char32_t point) { return point != U' ' && isInvisible(point); });
    return toUtf8(points);
}

} // namespace kestrova
