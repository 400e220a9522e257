#pragma once

// Stand-ins for the toolkit's normal forms, for the core's tests: "e" with a combining
// acute composes to "é", and full-width "１" folds to "1".

#include "formats/month_header.h"

#include <string>

inline kestrova::UnicodeForms fakeForms()
{
    const auto replaced = [](std::string text, const std::string &from, const std::string &to) {
        for (std::size_t at; (at = text.find(from)) != std::string::npos;)
            text.replace(at, from.size(), to);
        return text;
    };
    return {[=](const std::string &text) { return replaced(text, "e\u0301", "\u00e9"); },
            [=](const std::string &text) { return replaced(replaced(text, "e\u0301", "\u00e9"), "\uff11", "1"); }};
}
