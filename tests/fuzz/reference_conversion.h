#pragma once

// A second, independent reading of the integer conversion rules, written from the rules
// rather than from the program's code, for the fuzz targets to compare against.
#include <cstdint>
#include <optional>
#include <regex>
#include <string>

inline std::optional<std::int32_t> referenceStrToInt(const std::string &text)
{
    static const std::regex shape(R"(^ *([+-]?)(\$|0[xX]|[xX])?([0-9A-Fa-f]+)$)");
    std::smatch match;
    if (text.find('\0') != std::string::npos || !std::regex_match(text, match, shape))
        return std::nullopt;
    const bool negative = match[1] == "-";
    const bool hexadecimal = match[2].matched;
    std::string digits = match[3];
    if (!hexadecimal && digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));

    if (hexadecimal) {
        if (digits.size() > 8)
            return std::nullopt;
        std::uint32_t bits = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
        if (negative)
            bits = ~bits + 1;
        return static_cast<std::int32_t>(bits);
    }
    if (digits.size() > 10)
        return std::nullopt;
    const long long value = std::stoll(digits) * (negative ? -1 : 1);
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}
