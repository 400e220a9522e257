/*
 * Decodes, encodes, measures and cuts UTF-8 text. codePoints and validUtf8Length share decodeAt,
 * which reports a bad sequence as length 0: the first replaces it and goes on, the second stops
 * there. characterCount and firstCharacters do not validate; they only look for bytes that are not
 * continuation bytes.
 */
#include "formats/utf8.h"

namespace kestrova {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// The length a sequence starting with `lead` has, with the smallest code point it may
// encode (shorter forms are invalid), or 0 for a byte that starts none.
struct SequenceStart {
    int length;
    char32_t smallest;
};

SequenceStart sequenceStart(unsigned char lead)
{
    if (lead < 0x80)
        return {1, 0};
    // 0xC0 and 0xC1 are left out because they could only encode code points below 0x80, which need
    // one byte.
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80};
    if (lead >= 0xE0 && lead <= 0xEF)
        return {3, 0x800};
    if (lead >= 0xF0 && lead <= 0xF4)
        return {4, 0x10000};
    return {0, 0};
}

// The code point of the sequence at `at` and its length, or a length of 0 where no valid
// sequence starts.
struct Decoded {
    char32_t point;
    std::size_t length;
};

Decoded decodeAt(std::string_view utf8, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const SequenceStart start = sequenceStart(lead);
    const auto length = static_cast<std::size_t>(start.length);
    // The size check comes before the loop so that a sequence cut off by the end of the text is
    // never read past it.
    if (length == 0 || at + length > utf8.size())
        return {Replacement, 0};
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E2 98
    // 85 the point goes from 0x2 to 0x98 to 0x2605.
    char32_t point = length == 1 ? lead : lead & (0x7F >> start.length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[at + i]);
        if ((next & 0xC0) != 0x80)
            return {Replacement, 0};
        point = (point << 6) | (next & 0x3F);
    }
    // Catches what the byte patterns let through: E0 80 80 decodes to 0, below the 0x800 a
    // three-byte form must reach. Surrogates and values past U+10FFFF fail too.
    if (point < start.smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return {Replacement, 0};
    return {point, length};
}

} // namespace

std::vector<char32_t> codePoints(std::string_view utf8)
{
    std::vector<char32_t> points;
    points.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const Decoded decoded = decodeAt(utf8, at);
        points.push_back(decoded.point);
        // A bad byte advances by one, so decoding resumes at the very next byte and the loop
        // always ends.
        at += decoded.length ? decoded.length : 1;
    }
    return points;
}

std::size_t validUtf8Length(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Most of a months file is ASCII: runs of it need no decoding.
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80)
            ++at;
        // decodeAt reads the byte at `at` without a check, so the end must be caught first.
        if (at == bytes.size())
            break;
        const std::size_t length = decodeAt(bytes, at).length;
        // A sequence cut short at the end also stops here, leaving its first bytes out of the
        // length.
        if (length == 0)
            break;
        at += length;
    }
    return at;
}

std::string toUtf8(const std::vector<char32_t> &codePoints)
{
    std::string out;
    for (const char32_t point : codePoints) {
        if (point < 0x80) {
            out += static_cast<char>(point);
        } else if (point < 0x800) {
            out += static_cast<char>(0xC0 | (point >> 6));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            out += static_cast<char>(0xE0 | (point >> 12));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (point >> 18));
            out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    return out;
}

int characterCount(std::string_view utf8)
{
    int count = 0;
    // Continuation bytes have the form 10xxxxxx; each other byte counts as one character.
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::string_view firstCharacters(std::string_view utf8, int count)
{
    std::size_t end = 0;
    for (int seen = 0; end < utf8.size(); ++end) {
        // Stops at the lead byte of the character after the last one wanted, so the cut falls
        // between characters: for "é1" and a count of 1, `end` is 2.
        if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80 && seen++ == count)
            break;
    }
    return utf8.substr(0, end);
}

} // namespace kestrova
