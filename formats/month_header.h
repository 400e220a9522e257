#pragma once

#include <functional>
#include <string>

namespace kestrova {

// Unicode's normal forms, for which the core carries no tables: the program passes its
// toolkit's, tests may pass their own. Both take and give UTF-8.
struct UnicodeForms {
    std::function<std::string(const std::string &)> composed;   // NFC
    std::function<std::string(const std::string &)> compatible; // NFKC
};

// Forms that leave every text as it is.
UnicodeForms unchangedForms();

// The most characters a month's header may have.
inline constexpr int MaxHeaderLength = 16;

// A header in the one form it is kept in: composed (NFC), without the spaces and
// invisible characters around it.
std::string normalisedHeader(const std::string &header, const UnicodeForms &forms);

// What a normalised header should have been, for "应为……", or empty when it is a header:
// visible, without control characters or line breaks, not starting like a formula, at most
// MaxHeaderLength characters.
std::string headerProblem(const std::string &header);

// Two headers look the same when their keys are equal: compatibility forms folded
// (full-width digits, ligatures) and invisible characters dropped.
std::string headerKey(const std::string &header, const UnicodeForms &forms);

} // namespace kestrova
