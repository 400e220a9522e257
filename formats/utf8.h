#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// The code points of UTF-8 text; a byte that starts no valid sequence reads as U+FFFD.
std::vector<char32_t> codePoints(std::string_view utf8);

std::string toUtf8(const std::vector<char32_t> &codePoints);

// Code points in UTF-8 text.
int characterCount(std::string_view utf8);

// The first `count` code points of UTF-8 text (all of it when it has fewer), counted as
// characterCount counts them.
std::string_view firstCharacters(std::string_view utf8, int count);

// How many bytes at the start of `bytes` are valid UTF-8.
std::size_t validUtf8Length(std::string_view bytes);

} // namespace kestrova
