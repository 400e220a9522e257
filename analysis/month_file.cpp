/*
 * Converts between months and a CSV layout with a header row, then a labelled row for each table
 * row and a column for each month. Reading parses the whole text first, then checks the headers,
 * then goes down the rows and stores each cell in its month, stopping at the first problem. The
 * helpers throw LayoutBreak from any depth, and readMonthFile turns that or a CsvError into a
 * result with an error and no months. Writing builds the same rows and guards formula-like cells.
 */
#include "analysis/month_file.h"

#include "analysis/csv.h"
#include "analysis/formula_guard.h"
#include "analysis/text_conversion.h"
#include "analysis/utf8.h"

#include <algorithm>
#include <map>

namespace kestrova {

namespace {

const std::string &rowLabel(int row)
{
    // Static, so the table is built on the first call and outlives the returned reference.
    static const MonthTable builtIn;
    return builtIn.label(row);
}

bool hasControlCharacter(std::string_view text)
{
    // Without the cast, UTF-8 bytes from 128 up would be negative where char is signed, and
    // Chinese text would count as control characters.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

bool isPrice(const std::string &text)
{
    // The first digit may not be 0, so "09999" is refused and the range is 10000 to 99999.
    if (text.size() != 5 || text[0] < '1' || text[0] > '9')
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isBlank(const CsvRecord &record)
{
    return std::all_of(record.begin(), record.end(), [](const CsvField &field) { return field.text.empty(); });
}

// Raised where the layout breaks, with what was expected there.
struct LayoutBreak {
    MonthFileError error;
};

// Does not return, and the callers rely on it: the code after a failed check would otherwise go on
// with the bad field.
[[noreturn]] void expect(const CsvField &field, const std::string &what)
{
    throw LayoutBreak{{field.line, field.column, what + "，实为" + quotedForMessage(field.text)}};
}

std::string cellText(const CsvField &field) { return std::string(unguardedCell(field.text)); }

std::vector<std::string> readHeaders(const CsvRecord &header, const UnicodeForms &forms)
{
    // front() is valid because the CSV reader puts at least one field in each record.
    if (header.front().text != TimeHeader)
        expect(header.front(), "“" + std::string(TimeHeader) + "”");
    if (header.size() < 2)
        throw LayoutBreak{{header.front().line, 2, "至少一个月份的标题"}};
    std::vector<std::string> headers;
    std::map<std::string, std::string> seen; // key -> header
    for (std::size_t i = 1; i < header.size(); ++i) {
        const CsvField &field = header[i];
        std::string text = normalisedHeader(cellText(field), forms);
        if (const std::string problem = headerProblem(text); !problem.empty())
            expect(field, problem);
        // Clashes are judged by key, so two headers with equal keys are refused even when their
        // texts differ. The map keeps the earlier text to name it in the message.
        if (const auto [earlier, added] = seen.emplace(headerKey(text, forms), text); !added)
            expect(field, "与前面的“" + earlier->second + "”不同的月份标题");
        headers.push_back(std::move(text));
    }
    return headers;
}

void readCell(const CsvField &field, int row, Month &month)
{
    std::string &cell = month.cells[static_cast<std::size_t>(row)];
    if (row <= CloseRow) {
        if (!isPrice(field.text))
            expect(field, "五位数的价格（10000–99999）");
        // Rows are read from the top, so the cell above is already stored and checked. An equal
        // price passes: 85000 may follow 85000, but 84900 may not.
        if (row > 0 && strToInt(field.text) < strToInt(month.cells[static_cast<std::size_t>(row - 1)]))
            expect(field, "不低于上一秒的价格（" + month.cells[static_cast<std::size_t>(row - 1)] + "）");
        cell = field.text;
    } else if (row == LastTableRow) {
        std::string text = cellText(field);
        if (characterCount(text) > MaxSubmissionLength || hasControlCharacter(text))
            expect(field, "提交时间（至多 " + std::to_string(MaxSubmissionLength) + " 个字符）");
        // The guarding apostrophe is already off here, so "'=1+1" is refused just like "=1+1".
        if (startsLikeFormula(text))
            expect(field, "不以 =、+、-、@ 开头的提交时间（电子表格会把它当作公式）");
        cell = std::move(text);
    }
    // The mark row is the grid's own and is not part of a month's record.
}

std::vector<Month> readMonths(const std::vector<CsvRecord> &records, const UnicodeForms &forms)
{
    if (records.empty())
        throw LayoutBreak{{1, 1, "标题行（“" + std::string(TimeHeader) + "”和月份标题）"}};
    const std::vector<std::string> headers = readHeaders(records.front(), forms);
    std::vector<Month> months(headers.size());
    for (std::size_t i = 0; i < headers.size(); ++i)
        months[i].header = headers[i];

    // One column more than the months, for the row labels.
    const std::size_t width = headers.size() + 1;
    const int lastLine = records.back().back().line;
    for (int row = 0; row < TableRowCount; ++row) {
        const std::size_t index = static_cast<std::size_t>(row) + 1;
        // A missing row is reported on the line after the last record, where it would have stood.
        if (index >= records.size())
            throw LayoutBreak{{lastLine + 1, 1, "以“" + rowLabel(row) + "”开头的行"}};
        const CsvRecord &record = records[index];
        if (cellText(record.front()) != rowLabel(row))
            expect(record.front(), "“" + rowLabel(row) + "”");
        if (record.size() != width) {
            // Points at the first missing or first surplus column: with a width of 6, a record of
            // 4 fields gives column 5 and one of 8 gives column 7. The check comes before the loop
            // below, which indexes up to the full width.
            const int column = static_cast<int>(std::min(record.size(), width)) + 1;
            throw LayoutBreak{{record.front().line, column,
                               std::to_string(width) + " 列（时间和 " + std::to_string(headers.size()) +
                                   " 个月份），实为 " + std::to_string(record.size()) + " 列"}};
        }
        for (std::size_t i = 0; i < headers.size(); ++i)
            readCell(record[i + 1], row, months[i]);
    }
    // A spreadsheet may leave empty lines, or lines of empty cells, at the end; anything
    // else is one row too many.
    for (std::size_t index = TableRowCount + 1; index < records.size(); ++index) {
        const CsvRecord &extra = records[index];
        if (!isBlank(extra)) {
            // The record is not blank, so a filled field is found and can be dereferenced.
            const auto filled = std::find_if(extra.begin(), extra.end(),
                                             [](const CsvField &field) { return !field.text.empty(); });
            expect(*filled, "文件结束（表格共 " + std::to_string(TableRowCount + 1) + " 行）");
        }
    }
    return months;
}

} // namespace

std::string quotedForMessage(std::string_view text)
{
    if (text.empty())
        return "空";
    std::vector<char32_t> points = codePoints(text);
    // Must be noted before the resize, which loses the original length.
    const bool cut = static_cast<int>(points.size()) > MaxQuotedCharacters;
    points.resize(std::min<std::size_t>(points.size(), MaxQuotedCharacters));
    // Control characters become spaces, so a quoted line break cannot split the message.
    std::replace_if(points.begin(), points.end(), [](char32_t point) { return point < 0x20 || point == 0x7F; }, U' ');
    return "“" + toUtf8(points) + (cut ? "…" : "") + "”";
}

std::string MonthFileError::describe() const
{
    return "第 " + std::to_string(line) + " 行，第 " + std::to_string(column) + " 列：应为" + expected;
}

MonthFileReading readMonthFile(std::string_view utf8, const UnicodeForms &forms)
{
    try {
        return {readMonths(parseCsv(utf8), forms), std::nullopt};
    } catch (const CsvError &error) {
        // describe() puts "应为" before this text, which is why the CsvError messages are worded as
        // what was expected.
        return {{}, MonthFileError{error.line(), error.column(), error.what()}};
    } catch (const LayoutBreak &layoutBreak) {
        return {{}, layoutBreak.error};
    }
}

std::string writeMonthFile(const std::vector<Month> &months)
{
    std::vector<std::vector<std::string>> records;
    records.push_back({TimeHeader});
    for (const Month &month : months)
        records.back().push_back(guardedCell(month.header));
    for (int row = 0; row < TableRowCount; ++row) {
        // Each table row is written, including one that readCell ignores, because the reader
        // expects every label in its place.
        records.push_back({guardedCell(rowLabel(row))});
        for (const Month &month : months)
            records.back().push_back(guardedCell(month.cells[static_cast<std::size_t>(row)]));
    }
    return writeCsv(records);
}

} // namespace kestrova
