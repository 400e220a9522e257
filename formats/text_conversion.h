#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrova {

// Raised when a text is not an integer; the message quotes the text.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text);
};

// Removes every leading and trailing character whose code is 32 or less.
std::string trim(std::string_view text);

// Reads a signed 32-bit integer: leading blanks, an optional sign, then decimal
// digits or, after "$", "x", "X", "0x" or "0X", hexadecimal digits whose 32-bit
// pattern is read as signed. Anything else, trailing blanks included, fails.
std::optional<std::int32_t> tryStrToInt(std::string_view text);

// As tryStrToInt, raising ConversionError on failure.
std::int32_t strToInt(std::string_view text);

} // namespace kestrova
