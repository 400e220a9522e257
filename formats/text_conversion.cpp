/*
 * Turns text into signed 32-bit integers and trims blanks. tryStrToInt skips leading spaces, takes
 * a sign and a radix prefix, and hands the rest to readDigits, which checks each character through
 * digitValue and stops past a limit set by the caller. strToInt runs the same parse but throws
 * ConversionError instead of returning nullopt.
 */
#include "formats/text_conversion.h"

#include <limits>

namespace kestrova {

namespace {

std::optional<unsigned> digitValue(char c, unsigned base)
{
    unsigned value = base; // out of range unless c is a digit
    if (c >= '0' && c <= '9')
        value = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
        value = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
        value = static_cast<unsigned>(c - 'A' + 10);
    // Also rejects letters in decimal text: 'a' gives 10, which is not below base 10.
    if (value >= base)
        return std::nullopt;
    return value;
}

// Reads at least one digit and nothing else; nullopt past `limit`.
std::optional<std::uint64_t> readDigits(std::string_view digits, unsigned base, std::uint64_t limit)
{
    // A sign or prefix with nothing after it, such as "-" or "$", ends here.
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const auto digit = digitValue(c, base);
        if (!digit)
            return std::nullopt;
        // Cannot overflow: the value was at most `limit` before this step, and the callers' limits
        // fit in 32 bits.
        value = value * base + *digit;
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

std::size_t hexPrefixLength(std::string_view text)
{
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return 1;
    if (text.starts_with("0x") || text.starts_with("0X"))
        return 2;
    return 0;
}

// Appended piece by piece: GCC 12 at -O3 takes the chain of operator+ for overlapping
// copies (-Wrestrict).
std::string conversionMessage(std::string_view text)
{
    std::string message = "'";
    message.append(text);
    message.append("' is not a valid integer value");
    return message;
}

} // namespace

ConversionError::ConversionError(std::string_view text) : std::runtime_error(conversionMessage(text)) {}

std::string trim(std::string_view text)
{
    // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is signed
    // and be trimmed as blanks.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::optional<std::int32_t> tryStrToInt(std::string_view text)
{
    while (text.starts_with(' '))
        text.remove_prefix(1);
    // The sign is taken before the prefix, so "-$10" gives -16 while "$-10" fails.
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);

    if (const std::size_t prefix = hexPrefixLength(text)) {
        const auto bits = readDigits(text.substr(prefix), 16, std::numeric_limits<std::uint32_t>::max());
        if (!bits)
            return std::nullopt;
        // The 32-bit pattern is read as signed; a minus sign negates it modulo 2^32.
        const auto pattern = static_cast<std::uint32_t>(*bits);
        // "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1; the subtraction is unsigned so that it
        // wraps.
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }

    constexpr std::uint64_t largestMagnitude = std::uint64_t{1} << 31; // |-2147483648|
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const auto magnitude = readDigits(text, 10, negative ? largestMagnitude : largestMagnitude - 1);
    if (!magnitude)
        return std::nullopt;
    // Negated in 64 bits, because 2147483648 does not fit in an int32_t before the minus sign is
    // applied.
    const auto value = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t strToInt(std::string_view text)
{
    if (const auto value = tryStrToInt(text))
        return *value;
    throw ConversionError(text);
}

} // namespace kestrova
