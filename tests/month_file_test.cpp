/*
 * Drives the months file through its writer and reader: what is written must read back the same,
 * variants that spreadsheets save must be accepted, and anything else must be refused with a line,
 * a column and the words for what was expected. Most inputs start from the two months in `Two`,
 * which `with` writes out, splits into records, lets a lambda alter and writes again before
 * `readMonthFile` sees them. In those records `r[0]` is the header row, `r[1]` to `r[41]` the
 * prices, `r[42]` the mark row and `r[43]` the submission times, with labels in field 0. The
 * remaining tests cover the CSV layer, the apostrophe guard against formulas and months pasted
 * from a clipboard.
 */
#include "fake_unicode_forms.h"
#include "formats/csv.h"
#include "formats/formula_guard.h"
#include "formats/month_file.h"
#include "month_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace kestrova;

namespace {

// The CSV of `months` as records, changed by `edit`, written back.
std::string editedFile(const std::vector<Month> &months,
                       const std::function<void(std::vector<std::vector<std::string>> &)> &edit)
{
    // Edits work on field texts with the CSV quoting already taken off, so a lambda can put in a
    // comma or a quote and `writeCsv` quotes it again. Malformed quoting cannot be made this way;
    // the cases that need it spell out their text by hand.
    std::vector<std::vector<std::string>> records;
    for (const CsvRecord &record : parseCsv(writeMonthFile(months))) {
        records.emplace_back();
        for (const CsvField &field : record)
            records.back().push_back(field.text);
    }
    edit(records);
    return writeCsv(records);
}

struct BrokenFile {
    const char *name;
    std::string text;
    int line;
    // Counts fields, not characters: the second month's cell is column 3 however long the cells
    // before it are.
    int column;
    const char *expectedWords; // a part of what the message says was expected
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `BrokenFile`. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BrokenFile &c, std::ostream *out) { *out << c.name; }

class BrokenMonthFile : public testing::TestWithParam<BrokenFile> {};

using Records = std::vector<std::vector<std::string>>;
// The rises differ so that a reader swapping or repeating a column would fail the comparisons. The
// headers differ because a repeated header is itself refused.
const std::vector<Month> Two = {januaryRaisedBy("2026年11月", 100), januaryRaisedBy("2026年12月", 200)};

std::string with(const std::function<void(Records &)> &edit) { return editedFile(Two, edit); }

} // namespace

TEST(MonthFile, WrittenMonthsReadBackTheSame)
{
    const std::string text = writeMonthFile(Two);
    // Pins the layout itself, which a round trip alone would not: the label column first, CRLF
    // ends, no quotes around plain cells, and one column per month in the order given.
    EXPECT_TRUE(text.starts_with("时间,2026年11月,2026年12月\r\n11:29:20秒,88500,88600\r\n"));
    const MonthFileReading reading = readMonthFile(text);
    // The streamed message is evaluated only when the assertion fails, that is, when there is an
    // error to dereference.
    ASSERT_FALSE(reading.error) << reading.error->describe();
    ASSERT_EQ(reading.months.size(), 2u);
    EXPECT_TRUE(reading.months[0].sameRecordAs(Two[0]));
    EXPECT_TRUE(reading.months[1].sameRecordAs(Two[1]));
}

// Texts a user typed with an apostrophe of their own before a formula character.
TEST(MonthFile, ApostrophesTypedBeforeAFormulaCharacterReadBackTheSame)
{
    // Writing has to add a second apostrophe here, giving `''-2026年11月`, because reading takes one
    // off. Were the text written as it stands, the user's own apostrophe would be lost as if it
    // were the guard.
    Month month = januaryRaisedBy("'-2026年11月", 100);
    month.cells[LastTableRow] = "'+29:58";
    const MonthFileReading reading = readMonthFile(writeMonthFile({month}));
    ASSERT_FALSE(reading.error) << reading.error->describe();
    ASSERT_EQ(reading.months.size(), 1u);
    EXPECT_TRUE(reading.months[0].sameRecordAs(month));
}

TEST(MonthFile, AcceptsWhatSpreadsheetsWrite)
{
    // LF line ends, quoted fields, a quote and a comma inside a submission time, a star in
    // the mark row and an empty line at the end.
    std::string text = with([](Records &r) {
        r[42][1] = "★";
        // Written as `"5""6,5"`, so the reader must undo the doubled quote and must not split at
        // the comma.
        r[43][2] = "5\"6,5";
    });
    // Quotes the first field by hand, then copies the rest from just after its bytes. Dropping
    // every CR is harmless because no cell of these months holds one.
    std::string lf = "\"时间\"";
    for (const char c : text.substr(std::string("时间").size())) {
        if (c != '\r')
            lf += c;
    }
    lf += "\n";
    const MonthFileReading reading = readMonthFile(lf);
    ASSERT_FALSE(reading.error) << reading.error->describe();
    EXPECT_EQ(reading.months[1].cells[LastTableRow], "5\"6,5");
    EXPECT_EQ(reading.months[0].cells[MarkTableRow], "") << "the mark row is not read";
}

// The largest count accepted; the table of broken files holds the other side of the limit, 25
// months.
TEST(MonthFile, TwentyFourMonthsAreReadAsGiven)
{
    std::vector<Month> months;
    months.reserve(24);
    for (int i = 0; i < 24; ++i)
        months.push_back(januaryRaisedBy("第" + std::to_string(i) + "月", 100 * i));
    const MonthFileReading reading = readMonthFile(writeMonthFile(months));
    ASSERT_FALSE(reading.error);
    EXPECT_EQ(reading.months.size(), 24u);
}

TEST_P(BrokenMonthFile, NamesTheLineAndColumnAndWhatWasExpected)
{
    const BrokenFile &c = GetParam();
    const MonthFileReading reading = readMonthFile(c.text);
    // Has to stop the test here: the lines below dereference the error, which is empty when the
    // file was accepted.
    ASSERT_TRUE(reading.error) << "accepted";
    EXPECT_EQ(reading.error->line, c.line);
    EXPECT_EQ(reading.error->column, c.column);
    EXPECT_NE(reading.error->expected.find(c.expectedWords), std::string::npos) << reading.error->expected;
    // A refusal hands back no months at all, not even those in columns before the broken cell.
    EXPECT_TRUE(reading.months.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenMonthFile,
    testing::Values(
        BrokenFile{"empty", "", 1, 1, "标题行"}, BrokenFile{"header only", "时间,2026年11月\r\n", 2, 1, "11:29:20秒"},
        BrokenFile{"no month", "时间\r\n", 1, 2, "至少一个月份"},
        BrokenFile{"more months than the grid holds", "时间" + std::string(25, ',') + "\r\n", 1, 26,
                   "至多 24 个月份的标题，实为更多"},
        BrokenFile{"wrong first header", with([](Records &r) { r[0][0] = "秒"; }), 1, 1, "“时间”"},
        BrokenFile{"empty header", with([](Records &r) { r[0][2] = ""; }), 1, 3, "看得见的月份标题"},
        BrokenFile{"space header", with([](Records &r) { r[0][2] = " "; }), 1, 3, "看得见的月份标题"},
        BrokenFile{"ideographic space header", with([](Records &r) { r[0][2] = "\u3000"; }), 1, 3, "看得见的月份标题"},
        BrokenFile{"zero width header", with([](Records &r) { r[0][2] = "\u200B"; }), 1, 3, "看得见的月份标题"},
        BrokenFile{"right to left mark header", with([](Records &r) { r[0][2] = "\u200F"; }), 1, 3, "看得见的月份标题"},
        BrokenFile{"line separator in header", with([](Records &r) { r[0][2] = "11\u2028月"; }), 1, 3, "换行符"},
        BrokenFile{"tab in header", with([](Records &r) { r[0][2] = "11\t月"; }), 1, 3, "控制字符"},
        BrokenFile{"formula header", with([](Records &r) { r[0][2] = "=1+1"; }), 1, 3, "公式"},
        BrokenFile{"plus header", with([](Records &r) { r[0][2] = "+SUM(1)"; }), 1, 3, "公式"},
        BrokenFile{"at header", with([](Records &r) { r[0][2] = "@x"; }), 1, 3, "公式"},
        BrokenFile{"hyperlink header", with([](Records &r) { r[0][2] = "=HYPERLINK(\"x\")"; }), 1, 3, "公式"},
        BrokenFile{"command header", with([](Records &r) { r[0][2] = "=cmd|'/Ccalc'!A0"; }), 1, 3, "公式"},
        BrokenFile{"guarded formula header", with([](Records &r) { r[0][2] = "'=1+1"; }), 1, 3, "公式"},
        BrokenFile{"formula submission", with([](Records &r) { r[43][2] = "=1+1"; }), 44, 3, "公式"},
        BrokenFile{"minus submission", with([](Records &r) { r[43][1] = "-2+3"; }), 44, 2, "公式"},
        BrokenFile{"long header", with([](Records &r) { r[0][1] = "一二三四五六七八九十一二三四五六七"; }), 1, 2,
                   "1 到 16 个字符"},
        BrokenFile{"duplicate header", with([](Records &r) { r[0][2] = r[0][1]; }), 1, 3, "与前面的“2026年11月”不同"},
        BrokenFile{"duplicate after trimming", with([](Records &r) { r[0][2] = r[0][1] + " "; }), 1, 3,
                   "不同的月份标题"},
        BrokenFile{"wrong label", with([](Records &r) { r[5][0] = "11:29:25"; }), 6, 1, "“11:29:24秒”"},
        BrokenFile{"missing cell", with([](Records &r) { r[3].pop_back(); }), 4, 3, "3 列"},
        BrokenFile{"extra cell", with([](Records &r) { r[3].push_back("1"); }), 4, 4, "实为 4 列"},
        BrokenFile{"four digits", with([](Records &r) { r[10][2] = "8870"; }), 11, 3, "五位数"},
        BrokenFile{"leading zero", with([](Records &r) { r[10][2] = "08870"; }), 11, 3, "五位数"},
        BrokenFile{"blank around", with([](Records &r) { r[10][2] = " 88700"; }), 11, 3, "五位数"},
        BrokenFile{"price falls", with([](Records &r) { r[41][1] = "88000"; }), 42, 2, "不低于上一秒"},
        BrokenFile{"long submission", with([](Records &r) { r[43][1] = "123456789"; }), 44, 2, "提交时间"},
        BrokenFile{"rows missing", with([](Records &r) { r.resize(30); }), 31, 1, "11:29:49秒"},
        BrokenFile{"row too many", with([](Records &r) {
                       r.push_back({"x", "1", "2"});
                   }),
                   45, 1, "文件结束（表格共 44 行），实为“x”"},
        BrokenFile{"row too many after blank cells", with([](Records &r) {
                       // Blank cells do not count as content, so the error passes over the first
                       // two and names the `7` in column 3.
                       r.push_back({"", "", "7"});
                   }),
                   45, 3, "实为“7”"},
        BrokenFile{"empty price", with([](Records &r) { r[10][2] = ""; }), 11, 3, "实为空"},
        BrokenFile{"open quote", "时间,\"2026年11月\r\n", 1, 2, "结束引号"},
        BrokenFile{"text after quote", "时间,\"2026\"年\r\n", 1, 2, "逗号或换行"},
        BrokenFile{"binary", std::string("\x00\x01\x02\xff", 4), 1, 1, "“时间”"}),
    [](const testing::TestParamInfo<BrokenFile> &info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name and needs
        // the names to be unique. A new case must therefore differ from the others even after its
        // spaces have become underscores.
        std::string name = info.param.name;
        // The cast matters because `std::isalnum` is undefined for negative values, which a plain
        // `char` may hold.
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(Csv, QuotedLineBreaksCountAsLinesOfTheFile)
{
    const auto records = parseCsv("a,\"b\r\nc\"\r\nd,e\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][1].text, "b\r\nc");
    EXPECT_EQ(records[1][0].line, 3);
    EXPECT_EQ(records[1][1].column, 2);
}

TEST(Csv, WritesWhatItReads)
{
    const std::vector<std::vector<std::string>> records = {{"a", "b,c", "say \"hi\"", ""}, {"line\nbreak", "x"}};
    const auto read = parseCsv(writeCsv(records));
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t r = 0; r < records.size(); ++r) {
        // Sizes are asserted before indexing, so a lost field, such as the empty one at the end of
        // the first record, fails cleanly instead of reading past the end.
        ASSERT_EQ(read[r].size(), records[r].size());
        for (std::size_t f = 0; f < records[r].size(); ++f)
            EXPECT_EQ(read[r][f].text, records[r][f]);
    }
}

namespace {

// `text` with every CRLF turned into `lineEnd`.
std::string withLineEnds(const std::string &text, const std::string &lineEnd)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        // `compare` shortens its range at the end of the text, so a last single character is
        // compared as it is and copied. A matched pair is skipped whole: `a\r\nb` with `\r`
        // becomes `a\rb`.
        if (text.compare(at, 2, "\r\n") == 0) {
            out += lineEnd;
            at += 2;
        } else {
            out += text[at++];
        }
    }
    return out;
}

} // namespace

namespace {

// The months file as a spreadsheet saves it with another separator: every comma between
// fields replaced (the test months hold no comma of their own).
std::string separatedBy(char separator)
{
    std::string text = writeMonthFile(Two);
    // Replacing bytes is sound in UTF-8, where the comma's value never occurs inside a longer
    // character.
    std::replace(text.begin(), text.end(), ',', separator);
    return text;
}

} // namespace

TEST(MonthFile, ReadsTheShapesSpreadsheetsSave)
{
    // The shapes that alter a price or add cells do it in or after the second month's column,
    // which is why the loop compares `months[1]`. The count of 2 also shows that the empty
    // trailing column was not taken for a third month.
    const std::vector<std::pair<const char *, std::string>> shapes = {
        {"CR line ends", withLineEnds(writeMonthFile(Two), "\r")},
        {"rows of empty cells at the end", writeMonthFile(Two) + ",,\r\n,,\r\n\r\n"},
        {"text in the mark row", with([](Records &r) {
             r[42] = {"--打标记---", "x", "★ "};
         })},
        {"label without the guard", with([](Records &r) { r[42][0] = "--打标记---"; })},
        // A column a spreadsheet adds to every row once a cell right of the table was touched.
        {"an empty trailing column", with([](Records &r) {
             for (auto &record : r)
                 record.emplace_back();
         })},
        {"semicolons", separatedBy(';')},
        {"tabs", separatedBy('\t')},
        {"a price saved as displayed", with([](Records &r) { r[41][2].insert(2, ","); })},
    };
    for (const auto &[name, text] : shapes) {
        const MonthFileReading reading = readMonthFile(text);
        ASSERT_FALSE(reading.error) << name << ": " << reading.error->describe();
        ASSERT_EQ(reading.months.size(), 2u) << name;
        EXPECT_TRUE(reading.months[1].sameRecordAs(Two[1])) << name;
    }
}

// Where a file is still refused, the message says the likely cause in words.
TEST(MonthFile, ARefusalNamesTheLikelyCause)
{
    std::string pipes = writeMonthFile(Two);
    std::replace(pipes.begin(), pipes.end(), ',', '|');
    // These sit just beyond what is tolerated: a thousands comma is accepted after the second of
    // five digits, but `88,6000` has six digits and is no grouped price.
    const std::vector<std::pair<std::string, const char *>> cases = {
        {pipes, "分隔符无法识别"},
        {with([](Records &r) { r[1][0] = "11:29:20 AM"; }), "设为文本"},
        {with([](Records &r) {
             for (auto &record : r)
                 record.emplace_back();
             // One value in the added column is enough to make it count as a month, and then its
             // empty header is what gets refused. With every cell empty the same column is
             // ignored.
             r[5].back() = "9";
         }),
         "看得见的月份标题"},
        {with([](Records &r) { r[41][2] = "88,6000"; }), "五位数"},
    };
    for (const auto &[text, words] : cases) {
        const MonthFileReading reading = readMonthFile(text);
        ASSERT_TRUE(reading.error) << words;
        EXPECT_NE(reading.error->expected.find(words), std::string::npos) << reading.error->describe();
    }
}

TEST(MonthFile, WritesTheMarkRowLabelGuardedAgainstFormulas)
{
    // The label starts with a minus, which a spreadsheet would take for a formula, hence the
    // apostrophe. The leading line break in the search ties the match to the start of a row, and
    // the two empty cells are the marks of the two months.
    EXPECT_NE(writeMonthFile(Two).find("\r\n'--打标记---,,\r\n"), std::string::npos);
}

TEST(MonthFile, MessagesQuoteAShortPieceOfWhatWasFound)
{
    // 900 KiB in one cell: the message must not grow with the input. The limit of 200 below is in
    // bytes, while the quoted piece is cut at `MaxQuotedCharacters` and ends in an ellipsis.
    const std::string huge(std::size_t{900} * 1024, 'x');
    const MonthFileReading reading = readMonthFile(with([&](Records &r) { r[0][1] = huge; }));
    ASSERT_TRUE(reading.error);
    EXPECT_LT(reading.error->expected.size(), 200u) << reading.error->expected;
    EXPECT_NE(reading.error->expected.find("实为“" + std::string(MaxQuotedCharacters, 'x') + "…”"), std::string::npos);
    // CR and LF each turn into a space, two in all, so the message stays on one line.
    EXPECT_EQ(quotedForMessage("a\r\nb"), "“a  b”");
}

TEST(MonthFile, HeadersAreKeptComposedAndTrimmed)
{
    const MonthFileReading reading = readMonthFile(with([](Records &r) {
                                                       // The first header joins an ideographic space, an
                                                       // `e` followed by a combining accent, and a trailing
                                                       // space; the second starts with a zero width space.
                                                       // Trimming therefore has to go beyond ASCII blanks.
                                                       r[0] = {"时间", "\u3000cafe\u0301 ", "\u200b1月"};
                                                   }),
                                                   fakeForms());
    ASSERT_FALSE(reading.error) << reading.error->describe();
    EXPECT_EQ(reading.months[0].header, "caf\u00e9");
    EXPECT_EQ(reading.months[1].header, "1月");
}

TEST(MonthFile, HeadersThatLookTheSameAreOneHeader)
{
    // An accent composed or combining, and a digit in normal or full width: the bytes differ, the
    // look does not. The later of the two headers is the one refused, hence column 3.
    for (const auto &pair : {std::pair{"cafe\u0301", "caf\u00e9"}, std::pair{"1月", "\uff11月"}}) {
        const MonthFileReading reading = readMonthFile(with([&](Records &r) {
                                                           r[0] = {"时间", pair.first, pair.second};
                                                       }),
                                                       fakeForms());
        ASSERT_TRUE(reading.error) << pair.second;
        EXPECT_EQ(reading.error->column, 3);
    }
}

TEST(FormulaGuard, NoTextCellStartsAFormulaAndEveryCellReadsBack)
{
    // A plain negative number such as `-100` stays bare so that it remains a number, while `+5` is
    // guarded. `'-100` still gains an apostrophe, or its own would be taken off on reading. An
    // apostrophe with no such character behind it, as in `'abc`, is left alone both ways.
    const std::vector<std::pair<std::string, std::string>> cells = {
        {"=1+1", "'=1+1"}, {"+SUM(1)", "'+SUM(1)"}, {"@x", "'@x"},
        {"\tx", "'\tx"},   {"\rx", "'\rx"},         {"--打标记---", "'--打标记---"},
        {"-100", "-100"},  {"+5", "'+5"},           {"89500", "89500"},
        {"", ""},          {"55S", "55S"},          {"11:29:20秒", "11:29:20秒"},
        {"'-x", "''-x"},   {"''=1", "'''=1"},       {"'-100", "''-100"},
        {"'", "'"},        {"'abc", "'abc"},
    };
    for (const auto &[cell, guarded] : cells) {
        EXPECT_EQ(guardedCell(cell), guarded);
        EXPECT_EQ(unguardedCell(guardedCell(cell)), cell);
    }
}

// Months copied from a spreadsheet or the grid: tab-separated (quoted as spreadsheets quote
// a cell holding a tab or a line break), or comma-separated; the rows after the close may
// be missing.
TEST(PastedMonths, ReadAsTheFileIsInEitherSeparator)
{
    const auto tabbed = [](const Records &records) { return writeTabSeparated(records); };
    Records all;
    for (const CsvRecord &record : parseCsv(writeMonthFile(Two))) {
        all.emplace_back();
        for (const CsvField &field : record)
            all.back().push_back(field.text);
    }
    // The header row, then price rows 0 to `CloseRow`: 42 records, without the mark and submission
    // rows.
    Records pricesOnly(all.begin(), all.begin() + 1 + CloseRow + 1);

    // The last text also ends in an empty line and a row of empty cells, which must not count as
    // stray rows.
    for (const std::string &text : {tabbed(all), writeMonthFile(Two), tabbed(pricesOnly) + "\n\t\t\n"}) {
        const MonthFileReading reading = readPastedMonths(text);
        ASSERT_FALSE(reading.error) << reading.error->describe();
        ASSERT_EQ(reading.months.size(), 2U);
        EXPECT_EQ(reading.months[1].header, "2026年12月");
        EXPECT_EQ(reading.months[1].cells[CloseRow], Two[1].cells[CloseRow]);
    }
    // Cut within the prices, or with a stray row after them: refused where it breaks.
    const MonthFileReading cut = readPastedMonths(tabbed(Records(all.begin(), all.begin() + 30)));
    ASSERT_TRUE(cut.error);
    EXPECT_EQ(cut.error->line, 31);
    Records stray = pricesOnly;
    stray.push_back({"x", "1", "2"});
    const MonthFileReading strayRow = readPastedMonths(tabbed(stray));
    ASSERT_TRUE(strayRow.error);
    EXPECT_EQ(strayRow.error->line, 43);
    // The file itself keeps asking for every row.
    ASSERT_TRUE(readMonthFile(writeCsv(pricesOnly)).error);
    // Labels a spreadsheet took for times copy without 秒: the advice is about copying, not saving.
    Records times = all;
    // Only the first label changes, which is enough to be refused. The two searches below tell the
    // advice for a paste, to copy again, from the advice for a file, to save again.
    times[1][0] = "11:29:20";
    const MonthFileReading asTimes = readPastedMonths(tabbed(times));
    ASSERT_TRUE(asTimes.error);
    EXPECT_NE(asTimes.error->expected.find("再复制"), std::string::npos) << asTimes.error->expected;
    EXPECT_EQ(asTimes.error->expected.find("再保存"), std::string::npos) << asTimes.error->expected;
}
