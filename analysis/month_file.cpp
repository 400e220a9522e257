#include "analysis/month_file.h"

#include "analysis/csv.h"
#include "analysis/marks.h"
#include "analysis/text_conversion.h"

#include <set>

namespace kestrova {

namespace {

// Code points in valid UTF-8 text.
int characterCount(const std::string &utf8)
{
    int count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

bool hasControlCharacter(const std::string &text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            return true;
    }
    return false;
}

bool isPrice(const std::string &text)
{
    if (text.size() != 5 || text[0] < '1' || text[0] > '9')
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Raised where the layout breaks, with what was expected there.
struct LayoutBreak {
    MonthFileError error;
};

[[noreturn]] void expect(const CsvField &field, const std::string &what)
{
    throw LayoutBreak{{field.line, field.column, what + "，实为“" + field.text + "”"}};
}

std::vector<std::string> readHeaders(const CsvRecord &header)
{
    if (header.front().text != TimeHeader)
        expect(header.front(), "“" + std::string(TimeHeader) + "”");
    if (header.size() < 2)
        throw LayoutBreak{{header.front().line, 2, "至少一个月份的标题"}};
    std::vector<std::string> headers;
    std::set<std::string> seen;
    for (std::size_t i = 1; i < header.size(); ++i) {
        const CsvField &field = header[i];
        if (field.text.empty() || characterCount(field.text) > MaxHeaderLength || hasControlCharacter(field.text))
            expect(field, "月份标题（1 到 " + std::to_string(MaxHeaderLength) + " 个字符）");
        if (!seen.insert(field.text).second)
            expect(field, "与前面不同的月份标题");
        headers.push_back(field.text);
    }
    return headers;
}

void readCell(const CsvField &field, int row, Month &month)
{
    std::string &cell = month.cells[static_cast<std::size_t>(row)];
    if (row <= CloseRow) {
        if (!isPrice(field.text))
            expect(field, "五位数的价格（10000–99999）");
        if (row > 0 && strToInt(field.text) < strToInt(month.cells[static_cast<std::size_t>(row - 1)]))
            expect(field, "不低于上一秒的价格（" + month.cells[static_cast<std::size_t>(row - 1)] + "）");
        cell = field.text;
    } else if (row == MarkTableRow) {
        if (!trim(field.text).empty() && trim(field.text) != Star)
            expect(field, "空格或“★”");
    } else {
        if (characterCount(field.text) > MaxSubmissionLength || hasControlCharacter(field.text))
            expect(field, "提交时间（至多 " + std::to_string(MaxSubmissionLength) + " 个字符）");
        cell = field.text;
    }
}

std::vector<Month> readMonths(const std::vector<CsvRecord> &records, const MonthTable &labels)
{
    if (records.empty())
        throw LayoutBreak{{1, 1, "标题行（“" + std::string(TimeHeader) + "”和月份标题）"}};
    const std::vector<std::string> headers = readHeaders(records.front());
    std::vector<Month> months(headers.size());
    for (std::size_t i = 0; i < headers.size(); ++i)
        months[i].header = headers[i];

    const std::size_t width = headers.size() + 1;
    const int lastLine = records.back().back().line;
    for (int row = 0; row < TableRowCount; ++row) {
        const std::size_t index = static_cast<std::size_t>(row) + 1;
        if (index >= records.size())
            throw LayoutBreak{{lastLine + 1, 1, "以“" + labels.label(row) + "”开头的行"}};
        const CsvRecord &record = records[index];
        if (record.front().text != labels.label(row))
            expect(record.front(), "“" + labels.label(row) + "”");
        if (record.size() != width) {
            const int column = static_cast<int>(std::min(record.size(), width)) + 1;
            throw LayoutBreak{{record.front().line, column,
                               std::to_string(width) + " 列（时间和 " + std::to_string(headers.size()) +
                                   " 个月份），实为 " + std::to_string(record.size()) + " 列"}};
        }
        for (std::size_t i = 0; i < headers.size(); ++i)
            readCell(record[i + 1], row, months[i]);
    }
    // A spreadsheet may leave empty lines at the end; anything else is one row too many.
    for (std::size_t index = TableRowCount + 1; index < records.size(); ++index) {
        const CsvRecord &extra = records[index];
        if (extra.size() > 1 || !extra.front().text.empty())
            expect(extra.front(), "文件结束（表格共 " + std::to_string(TableRowCount + 1) + " 行）");
    }
    return months;
}

} // namespace

std::string MonthFileError::describe() const
{
    return "第 " + std::to_string(line) + " 行，第 " + std::to_string(column) + " 列：应为" + expected;
}

MonthFileReading readMonthFile(std::string_view utf8, const MonthTable &labels)
{
    try {
        return {readMonths(parseCsv(utf8), labels), std::nullopt};
    } catch (const CsvError &error) {
        return {{}, MonthFileError{error.line(), error.column(), error.what()}};
    } catch (const LayoutBreak &layoutBreak) {
        return {{}, layoutBreak.error};
    }
}

std::string writeMonthFile(const std::vector<Month> &months, const MonthTable &labels)
{
    std::vector<std::vector<std::string>> records;
    records.push_back({TimeHeader});
    for (const Month &month : months)
        records.back().push_back(month.header);
    for (int row = 0; row < TableRowCount; ++row) {
        records.push_back({labels.label(row)});
        for (const Month &month : months)
            records.back().push_back(month.cells[static_cast<std::size_t>(row)]);
    }
    return writeCsv(records);
}

} // namespace kestrova
