/*
 * Brings a typed price to plain ASCII digits where it can. typedPrice maps each code point through
 * asciiForm, trims the result and passes it to withoutThousandsSeparators, which either accepts
 * the whole grouping or returns its input unchanged.
 */
#include "formats/typed_price.h"

#include "formats/text_conversion.h"
#include "formats/utf8.h"

#include <algorithm>

namespace kestrova {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Full-width digits, comma and spaces as their ASCII forms; nullopt for any other
// character outside ASCII.
std::optional<char> asciiForm(char32_t point)
{
    if (point < 0x80)
        return static_cast<char>(point);
    if (point >= U'\uff10' && point <= U'\uff19')
        return static_cast<char>('0' + (point - U'\uff10'));
    if (point == U'\uff0c')
        return ',';
    if (point == U'\u3000' || point == U'\u00a0' || point == U'\u202f')
        return ' ';
    return std::nullopt;
}

} // namespace

std::string withoutThousandsSeparators(std::string_view text)
{
    const std::size_t separator = text.find_first_of(", ");
    // The separator's position is the length of the first group, which must be one to three
    // digits.
    if (separator == std::string_view::npos || separator == 0 || separator > 3)
        return std::string(text);
    std::string digits;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // In "1,234,567" the separator is at 1, so positions 1 and 5 give 0 and the digits between
        // them give 1 to 3.
        const std::size_t group = at < separator ? at : (at - separator) % 4;
        const bool separatorPlace = at >= separator && group == 0;
        // Separators must all be the same character: "1,234 567" comes back unchanged.
        if (separatorPlace ? text[at] != text[separator] : !isDigit(text[at]))
            return std::string(text);
        if (!separatorPlace)
            digits += text[at];
    }
    // The last group must be whole: "89,30" is no price.
    return (text.size() - separator) % 4 == 0 ? digits : std::string(text);
}

std::string typedPrice(std::string_view text)
{
    std::string ascii;
    for (const char32_t point : codePoints(text)) {
        const std::optional<char> form = asciiForm(point);
        // One unmapped character gives up the whole conversion, so full-width digits beside it
        // also stay as typed.
        if (!form)
            return trim(text);
        ascii += *form;
    }
    // Trimmed first, since a leading space would otherwise be taken for a separator at position 0.
    return withoutThousandsSeparators(trim(ascii));
}

} // namespace kestrova
