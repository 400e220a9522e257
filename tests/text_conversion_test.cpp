/*
 * Pins down how text becomes a 32-bit integer, and how text is trimmed, by example. Each row of
 * the table goes through both forms of the conversion, the one that returns an empty optional on
 * failure and the one that throws, so the two cannot drift apart. A new rule for the conversion
 * needs only a new row.
 */
#include "formats/text_conversion.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kestrova;

namespace {

struct ConversionCase {
    const char *text;
    std::optional<std::int32_t> expected; // nullopt: the conversion fails
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failing case would be printed as raw bytes.
void PrintTo(const ConversionCase &c, std::ostream *out) { *out << '"' << c.text << '"'; }

class StrToIntTest : public testing::TestWithParam<ConversionCase> {};

} // namespace

TEST_P(StrToIntTest, FollowsTheConversionRules)
{
    const ConversionCase &c = GetParam();
    EXPECT_EQ(tryStrToInt(c.text), c.expected);
    if (c.expected) {
        EXPECT_EQ(strToInt(c.text), *c.expected);
    } else {
        // EXPECT_THROW would check only the type of the error, and the message has to match too.
        try {
            strToInt(c.text);
            // Reached only when nothing was thrown; FAIL records the failure and returns.
            FAIL() << "no error for '" << c.text << "'";
        } catch (const ConversionError &error) {
            // The text is quoted as it was given, blanks included: "12 " is reported as '12 '.
            EXPECT_EQ(std::string(error.what()), "'" + std::string(c.text) + "' is not a valid integer value");
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rules, StrToIntTest,
    testing::Values(
        // decimal, signs, leading zeros and blanks
        ConversionCase{"0", 0}, ConversionCase{"89500", 89500}, ConversionCase{"007", 7},
        ConversionCase{"00089500", 89500}, ConversionCase{"+12", 12}, ConversionCase{"-12", -12},
        ConversionCase{" 12", 12}, ConversionCase{"   -5", -5},
        // 32-bit range
        ConversionCase{"2147483647", 2147483647}, ConversionCase{"-2147483648", INT32_MIN},
        ConversionCase{"2147483648", std::nullopt}, ConversionCase{"-2147483649", std::nullopt},
        ConversionCase{"99999999999999999999999", std::nullopt},
        // hexadecimal prefixes, bit pattern read as signed
        ConversionCase{"$4B0", 1200}, ConversionCase{"x1f", 31}, ConversionCase{"X1F", 31},
        ConversionCase{"0x1f", 31}, ConversionCase{"0X1F", 31}, ConversionCase{"$FFFFFFFF", -1},
        ConversionCase{"$80000000", INT32_MIN}, ConversionCase{"$000000010", 16},
        ConversionCase{"-$10", -16}, ConversionCase{"+0x10", 16}, ConversionCase{"-$80000000", INT32_MIN},
        ConversionCase{"$100000000", std::nullopt}, ConversionCase{"$G", std::nullopt},
        // rejected shapes
        ConversionCase{"", std::nullopt}, ConversionCase{"  ", std::nullopt}, ConversionCase{"12 ", std::nullopt},
        ConversionCase{"1 2", std::nullopt}, ConversionCase{"+", std::nullopt}, ConversionCase{"-", std::nullopt},
        ConversionCase{"$", std::nullopt}, ConversionCase{"0x", std::nullopt}, ConversionCase{"--1", std::nullopt},
        ConversionCase{"\t1", std::nullopt}, ConversionCase{"55S", std::nullopt}, ConversionCase{"56.5", std::nullopt},
        ConversionCase{"1e3", std::nullopt}, ConversionCase{"00x1", std::nullopt},
        ConversionCase{"１２", std::nullopt}));
// clang-format on

TEST(Trim, RemovesControlCharactersAndBlanksAtBothEndsOnly)
{
    EXPECT_EQ(trim(""), "");
    EXPECT_EQ(trim(" "), "");
    EXPECT_EQ(trim("\t\r\n 89500 \x01"), "89500");
    EXPECT_EQ(trim(" a b "), "a b");
    // In UTF-8 the star is E2 98 85, bytes that are negative where char is signed: a trim
    // comparing them as such with the blank would remove them.
    EXPECT_EQ(trim("★"), "★");
}
