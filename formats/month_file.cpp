#include "formats/month_file.h"

#include "formats/csv.h"
#include "formats/formula_guard.h"
#include "formats/month_rules.h"
#include "formats/typed_price.h"
#include "formats/utf8.h"

#include <algorithm>
#include <map>

namespace kestrova {

namespace {

// Raised where the layout breaks, with what was expected there.
struct LayoutBreak {
    MonthFileError error;
};

[[noreturn]] void expect(const CsvField &field, const std::string &what)
{
    throw LayoutBreak{{field.line, field.column, what + "，实为" + quotedForMessage(field.text)}};
}

std::string cellText(const CsvField &field) { return std::string(unguardedCell(field.text)); }

// A record of a months file holds the time and at most the months the grid holds.
constexpr std::size_t MaxFields = MonthTable::Capacity + 1;

// The header row's months; empty header fields at its end are left to `ignored`, since a
// spreadsheet adds such a column once a cell right of the table was touched.
std::vector<std::string> readHeaders(const CsvRecord &header, bool cutShort, const UnicodeForms &forms,
                                     CsvRecord &ignored)
{
    if (header.front().text != TimeHeader) {
        // "时间" with something else after it: a separator this reader does not know.
        const bool separatorUnknown = header.size() == 1 && header.front().text.starts_with(TimeHeader);
        expect(header.front(),
               "“" + std::string(TimeHeader) + "”" +
                   (separatorUnknown ? "，其后用逗号、分号或制表符分隔月份标题（这一行的分隔符无法识别）" : ""));
    }
    std::size_t used = header.size();
    while (used > 2 && header[used - 1].text.empty() && !cutShort)
        --used;
    ignored.assign(header.begin() + static_cast<std::ptrdiff_t>(used), header.end());
    if (header.size() < 2)
        throw LayoutBreak{{header.front().line, 2, "至少一个月份的标题"}};
    // No more months than the grid holds could ever be used.
    if (cutShort)
        throw LayoutBreak{{header.front().line, static_cast<int>(MaxFields) + 1,
                           "至多 " + std::to_string(MonthTable::Capacity) + " 个月份的标题，实为更多"}};
    std::vector<std::string> headers;
    std::map<std::string, std::string> seen; // key -> header
    for (std::size_t i = 1; i < used; ++i) {
        const CsvField &field = header[i];
        // Far too long to be a header, however it normalises: refused before the work.
        if (characterCount(field.text) > 4 * MaxHeaderLength)
            expect(field, "月份标题（1 到 " + std::to_string(MaxHeaderLength) + " 个字符）");
        std::string text = normalisedHeader(cellText(field), forms);
        if (const std::string problem = headerProblem(text); !problem.empty())
            expect(field, problem);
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
        const std::string &previous = row > 0 ? month.cells[static_cast<std::size_t>(row - 1)] : std::string();
        // A price saved as displayed, "89,100", is quoted: it can only mean its number.
        std::string price = field.quoted ? withoutThousandsSeparators(field.text) : field.text;
        if (const std::string problem = priceProblem(price, previous); !problem.empty())
            expect(field, problem);
        cell = std::move(price);
    } else if (row == LastTableRow) {
        std::string text = cellText(field);
        if (const std::string problem = submissionProblem(text); !problem.empty())
            expect(field, problem);
        cell = std::move(text);
    }
    // The mark row is the grid's own and is not part of a month's record.
}

// The fields of a row past the months, under the empty headers at the header row's end:
// they must be empty too, or the header above them should not have been.
void checkIgnoredColumns(const CsvRecord &record, std::size_t width, const CsvRecord &ignored)
{
    for (std::size_t i = width; i < std::min(record.size(), width + ignored.size()); ++i) {
        if (!record[i].text.empty())
            expect(ignored[i - width], headerProblem(""));
    }
}

bool isBlank(const CsvRecord &record)
{
    return std::all_of(record.begin(), record.end(), [](const CsvField &field) { return field.text.empty(); });
}

// How the rows of a text are laid out.
struct Layout {
    char separator = ',';
    bool pricesSuffice = false; // the mark and submission rows may be left out
    bool pasted = false;        // copied, not saved: advice is about copying
};

std::vector<Month> readMonths(std::string_view text, const UnicodeForms &forms, Layout layout)
{
    CsvReader reader(text, MaxFields, layout.separator);
    CsvRecord record;
    if (!reader.next(record))
        throw LayoutBreak{{1, 1, "标题行（“" + std::string(TimeHeader) + "”和月份标题）"}};
    CsvRecord ignored;
    const std::vector<std::string> headers = readHeaders(record, reader.cutShort(), forms, ignored);
    std::vector<Month> months(headers.size());
    for (std::size_t i = 0; i < headers.size(); ++i)
        months[i].header = headers[i];

    const std::size_t width = headers.size() + 1;
    const auto widthText = [&](std::size_t found) {
        return std::to_string(width) + " 列（时间和 " + std::to_string(headers.size()) + " 个月份），实为 " +
               (reader.cutShort() ? "超过 " + std::to_string(MaxFields) : std::to_string(found)) + " 列";
    };
    int lastLine = record.back().line;
    for (int row = 0; row < TableRowCount; ++row) {
        const bool more = reader.next(record);
        if (layout.pricesSuffice && row == CloseRow + 1 && (!more || (isBlank(record) && !reader.cutShort())))
            break;
        if (!more)
            throw LayoutBreak{{lastLine + 1, 1, "以“" + rowLabel(row) + "”开头的行"}};
        lastLine = record.back().line;
        if (const std::string label = cellText(record.front()); label != rowLabel(row)) {
            // A spreadsheet that took the label for a time shows it as one: "11:29:20 AM".
            const bool readAsTime = label.find(':') != std::string::npos;
            const char *advice = !readAsTime ? ""
                                 : layout.pasted ? "（这一列应是文字；电子表格把它当成了时间，复制出来没有“秒”："
                                                   "请把这一列设为文本、写回“11:29:20秒”这样的标签再复制）"
                                                 : "（这一列应是文字；电子表格把它当成了时间，如“11:29:20 AM”，"
                                                   "请把这一列设为文本再保存）";
            expect(record.front(), "“" + rowLabel(row) + "”" + advice);
        }
        checkIgnoredColumns(record, width, ignored);
        if (record.size() < width || record.size() > width + ignored.size() || reader.cutShort()) {
            const int column = static_cast<int>(std::min(record.size(), width)) + 1;
            throw LayoutBreak{{record.front().line, column, widthText(record.size())}};
        }
        for (std::size_t i = 0; i < headers.size(); ++i)
            readCell(record[i + 1], row, months[i]);
    }
    // A spreadsheet may leave empty lines, or lines of empty cells, at the end; anything
    // else is one row too many.
    while (reader.next(record)) {
        if (isBlank(record) && !reader.cutShort())
            continue;
        const auto filled =
            std::find_if(record.begin(), record.end(), [](const CsvField &field) { return !field.text.empty(); });
        expect(filled != record.end() ? *filled : record.back(),
               "文件结束（表格共 " + std::to_string(TableRowCount + 1) + " 行）");
    }
    return months;
}

} // namespace

std::string quotedForMessage(std::string_view text)
{
    if (text.empty())
        return "空";
    // Only what is quoted is decoded, however long the text.
    std::vector<char32_t> points = codePoints(firstCharacters(text, MaxQuotedCharacters + 1));
    const bool cut = static_cast<int>(points.size()) > MaxQuotedCharacters;
    points.resize(std::min<std::size_t>(points.size(), MaxQuotedCharacters));
    std::replace_if(
        points.begin(), points.end(), [](char32_t point) { return point < 0x20 || point == 0x7F; }, U' ');
    return "“" + toUtf8(points) + (cut ? "…" : "") + "”";
}

std::string MonthFileError::describe() const
{
    return "第 " + std::to_string(line) + " 行，第 " + std::to_string(column) + " 列：应为" + expected;
}

namespace {

MonthFileReading readMonthsLaidOut(std::string_view utf8, const UnicodeForms &forms, Layout layout)
{
    try {
        return {readMonths(utf8, forms, layout), std::nullopt};
    } catch (const CsvError &error) {
        return {{}, MonthFileError{error.line(), error.column(), error.what()}};
    } catch (const LayoutBreak &layoutBreak) {
        return {{}, layoutBreak.error};
    }
}

// The separator that follows "时间" (quoted or not) at the start of the text, else
// `otherwise`.
char separatorAfterTimeHeader(std::string_view utf8, char otherwise)
{
    const bool quoted = utf8.starts_with('"');
    std::string_view rest = utf8.substr(quoted ? 1 : 0);
    if (!rest.starts_with(TimeHeader))
        return otherwise;
    rest.remove_prefix(std::string_view(TimeHeader).size());
    if (quoted && rest.starts_with('"'))
        rest.remove_prefix(1);
    return !rest.empty() && std::string_view(",;\t").find(rest.front()) != std::string_view::npos ? rest.front()
                                                                                                  : otherwise;
}

} // namespace

MonthFileReading readMonthFile(std::string_view utf8, const UnicodeForms &forms)
{
    return readMonthsLaidOut(utf8, forms, {separatorAfterTimeHeader(utf8, ','), false});
}

MonthFileReading readPastedMonths(std::string_view utf8, const UnicodeForms &forms)
{
    const std::string_view firstLine = utf8.substr(0, utf8.find_first_of("\r\n"));
    const char separator = firstLine.find('\t') != std::string_view::npos ? '\t' : ',';
    return readMonthsLaidOut(utf8, forms, {separatorAfterTimeHeader(utf8, separator), true, true});
}

namespace {

// The months in the file's layout, one record a row, each cell guarded.
std::vector<std::vector<std::string>> monthRecords(const std::vector<Month> &months)
{
    std::vector<std::vector<std::string>> records;
    records.push_back({TimeHeader});
    for (const Month &month : months)
        records.back().push_back(guardedCell(month.header));
    for (int row = 0; row < TableRowCount; ++row) {
        records.push_back({guardedCell(rowLabel(row))});
        for (const Month &month : months)
            records.back().push_back(guardedCell(month.cells[static_cast<std::size_t>(row)]));
    }
    return records;
}

} // namespace

std::string writeMonthFile(const std::vector<Month> &months) { return writeCsv(monthRecords(months)); }

std::string writePastedMonths(const std::vector<Month> &months) { return writeTabSeparated(monthRecords(months)); }

} // namespace kestrova
