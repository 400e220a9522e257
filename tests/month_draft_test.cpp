#include "fake_unicode_forms.h"
#include "formats/month_draft.h"
#include "formats/typed_price.h"
#include "month_fixtures.h"

#include <gtest/gtest.h>

using namespace kestrova;

TEST(MonthDraft, APriceHoldsUntilTheNextTypedOne)
{
    MonthDraft draft;
    EXPECT_EQ(draft.price(0), "");
    draft.type(0, "88000");
    draft.type(10, " 88500 ");
    draft.type(40, "89000");
    EXPECT_EQ(draft.price(9), "88000");
    EXPECT_EQ(draft.price(10), "88500");
    EXPECT_EQ(draft.price(39), "88500");
    EXPECT_EQ(draft.price(40), "89000");
    EXPECT_FALSE(draft.isTyped(11));

    draft.type(10, "");
    EXPECT_EQ(draft.price(39), "88000");

    draft.header = " 2026年11月 ";
    draft.submission = "55S";
    const Month month = draft.month(unchangedForms());
    EXPECT_EQ(month.header, "2026年11月");
    EXPECT_EQ(month.cells[25], "88000");
    EXPECT_EQ(month.cells[MarkTableRow], "");
    EXPECT_EQ(month.cells[LastTableRow], "55S");
}

TEST(MonthDraft, AMonthInUseComesTypedWhereItsPriceChanges)
{
    const Month january = MonthTable().month(0);
    const MonthDraft draft(january);
    EXPECT_TRUE(draft.isTyped(0));
    for (int row = 1; row < MonthDraft::PriceRows; ++row)
        EXPECT_EQ(draft.isTyped(row), january.cells[row] != january.cells[row - 1]) << row;
    EXPECT_TRUE(draft.month(unchangedForms()).sameRecordAs(january));
}

TEST(MonthDraft, APastedColumnIsTypedOnlyWhenItFits)
{
    MonthDraft draft;
    EXPECT_TRUE(draft.typeFrom(38, {"88000", "", "88100"}));
    EXPECT_EQ(draft.price(39), "88000");
    EXPECT_FALSE(draft.isTyped(39)); // an empty cell pasted lets the price above hold
    EXPECT_EQ(draft.price(40), "88100");
    EXPECT_FALSE(draft.typeFrom(39, {"90000", "90100", "90200"}));
    EXPECT_EQ(draft.price(39), "88000");
    EXPECT_TRUE(draft.typeFrom(0, std::vector<std::string>(MonthDraft::PriceRows, "88000")));
}

TEST(MonthDraft, PastedValuesAreSplitAtLineBreaksAndTabs)
{
    EXPECT_EQ(pastedValues("88000\r\n88100\r\n"), (std::vector<std::string>{"88000", "88100"}));
    EXPECT_EQ(pastedValues("88000\t 88100 \t\n\r89000"), (std::vector<std::string>{"88000", "88100", "", "", "89000"}));
    EXPECT_TRUE(pastedValues("").empty());
    // Line ends after the last value are no values, however many a spreadsheet adds.
    EXPECT_EQ(pastedValues("88700\n88800\n\n"), (std::vector<std::string>{"88700", "88800"}));
    EXPECT_EQ(pastedValues("88700\r\n\r\n\r\n"), (std::vector<std::string>{"88700"}));
    EXPECT_TRUE(pastedValues("\r\n\n").empty());
}

// What a Chinese user types for a price reads as the price; anything else stays as typed,
// for the rules to refuse.
TEST(MonthDraft, PricesAreReadAsTheyAreTyped)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\uff18\uff19\uff13\uff10\uff10", "89300"},       // full-width digits
        {"89,300", "89300"},                               // a thousands separator
        {"89 300", "89300"},                               //  or a space
        {"\uff18\uff19\uff0c\uff13\uff10\uff10", "89300"}, // both in full width
        {"\u300089300\u3000", "89300"},                    // ideographic spaces around it
        {"1,234,567", "1234567"},                          // not a price, but its digits
        {"89,30", "89,30"},                                // groups must be whole
        {"89,300 100", "89,300 100"},                      // one kind of separator
        {",89300", ",89300"},
        {"88a00", "88a00"},
        {"８８５００元", "８８５００元"},
    };
    for (const auto &[typed, read] : cases) {
        MonthDraft draft;
        draft.type(0, typed);
        EXPECT_EQ(draft.typed(0), read) << typed;
    }
    MonthDraft draft;
    draft.type(0, std::string(1 << 20, '8')); // a megabyte pasted into one cell
    EXPECT_EQ(draft.typed(0).size(), std::size_t{MaxTypedPriceLength});
}

// A cell that is not a price is a mistake of its own: the row below is judged against the
// last valid price above, and nothing throws whatever was typed.
TEST(MonthDraft, AMistakeIsShownOnItsCellAlone)
{
    MonthDraft draft;
    draft.header = "2026年11月";
    draft.type(0, "88000");
    draft.type(5, "88a00");
    draft.type(6, "88600");
    draft.type(7, "87000");
    const DraftProblems problems = checkDraft(draft, {}, fakeForms());
    EXPECT_EQ(problems.firstProblem(), rowLabel(5) + "：应为五位数的价格（10000–99999）");
    EXPECT_EQ(problems.prices[6], "");
    EXPECT_EQ(problems.prices[7], "不低于上一秒的价格（88600）");

    draft.type(0, "x");
    draft.type(7, "");
    const DraftProblems noValidAbove = checkDraft(draft, {}, fakeForms());
    EXPECT_EQ(noValidAbove.prices[6], "");
}

struct DraftCase {
    const char *name;
    std::function<void(MonthDraft &)> edit;
    std::string firstProblem; // empty: the draft is a month
};

void PrintTo(const DraftCase &c, std::ostream *out) { *out << c.name; }

class DraftChecks : public testing::TestWithParam<DraftCase> {};

// A draft is checked by the file's rules, and its header against the months in use besides
// the one edited; only typed rows (and the first) can be wrong.
TEST_P(DraftChecks, TheFirstProblemNamesWhereItIs)
{
    MonthDraft draft;
    draft.header = "2026年11月";
    draft.type(0, "88000");
    draft.type(20, "88500");
    GetParam().edit(draft);
    const DraftProblems problems = checkDraft(draft, MonthTable().months(), fakeForms());
    EXPECT_EQ(problems.firstProblem(), GetParam().firstProblem);
    EXPECT_EQ(problems.none(), GetParam().firstProblem.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DraftChecks,
    testing::Values(DraftCase{"valid", [](MonthDraft &) {}, ""},
                    DraftCase{"no first price", [](MonthDraft &d) { d.type(0, ""); },
                              rowLabel(0) + "：应为五位数的价格（10000–99999）"},
                    DraftCase{"a falling price", [](MonthDraft &d) { d.type(30, "88400"); },
                              rowLabel(30) + "：应为不低于上一秒的价格（88500）"},
                    DraftCase{"not five digits", [](MonthDraft &d) { d.type(5, "8800"); },
                              rowLabel(5) + "：应为五位数的价格（10000–99999）"},
                    DraftCase{"a header in use", [](MonthDraft &d) { d.header = "\uff11月"; },
                              "标题：应为与表中的“1月”不同的月份标题"},
                    DraftCase{"a blank header", [](MonthDraft &d) { d.header = " "; },
                              "标题：应为看得见的月份标题（不能为空或只有空白）"},
                    DraftCase{"a formula", [](MonthDraft &d) { d.submission = "=1+1"; },
                              "提交时间：应为不以 =、+、-、@ 开头的提交时间（电子表格会把它当作公式）"},
                    DraftCase{"a long submission", [](MonthDraft &d) { d.submission = "123456789"; },
                              "提交时间：应为提交时间（至多 8 个字符）"}),
    [](const testing::TestParamInfo<DraftCase> &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });
