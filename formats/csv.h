#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// One field of a CSV file and where it starts: the line (from 1) and the field's place in
// its record (from 1), as a spreadsheet user counts them.
struct CsvField {
    std::string text;
    int line = 0;
    int column = 0;
    bool quoted = false; // written in quotes, so meant as text whatever it holds
};
using CsvRecord = std::vector<CsvField>;

// A file that is not CSV; what() says what was expected where the reading stopped.
class CsvError : public std::runtime_error {
public:
    CsvError(int line, int column, const std::string &what);
    int line() const { return m_line; }
    int column() const { return m_column; }

private:
    int m_line;
    int m_column;
};

// "逗号", "分号" or "制表符", as a message names a separator.
std::string separatorName(char separator);

// Reads CSV one record at a time, as RFC 4180 describes it: fields separated by commas,
// records by CRLF, LF or a lone CR (as older spreadsheet programs on the Mac write),
// quoted fields holding commas, line breaks and doubled quotes. A line break at the very
// end starts no further record. With a tab as the separator it reads what spreadsheets
// copy to the clipboard.
class CsvReader {
public:
    // A record with more than `fieldLimit` fields is cut short after that many; reading
    // stops there.
    explicit CsvReader(std::string_view text, std::size_t fieldLimit = SIZE_MAX, char separator = ',');

    // The next record into `record`, whose strings are reused; false at the end. Raises
    // CsvError where the text is not CSV.
    bool next(CsvRecord &record);
    // Whether the last record had more fields than the limit.
    bool cutShort() const { return m_cutShort; }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    char current() const { return m_text[m_at]; }
    // The length of the line break (CRLF, LF or a lone CR) that comes next, or 0.
    std::size_t lineBreakAhead() const;
    bool lineBreak();
    void unquoted(CsvField &field);
    void quoted(CsvField &field);

    std::string_view m_text;
    std::size_t m_fieldLimit;
    char m_separator;
    std::size_t m_at = 0;
    int m_line = 1;
    bool m_cutShort = false;
};

// Every record of a CSV text, as CsvReader reads them.
std::vector<CsvRecord> parseCsv(std::string_view text);

// Writes records the same way, with CRLF after each; fields with a comma, quote or line
// break are quoted.
std::string writeCsv(const std::vector<std::vector<std::string>> &records);
// One record so, with its CRLF; one field so, added to `out`.
std::string writeCsvRecord(const std::vector<std::string> &record);
void appendCsvField(std::string &out, std::string_view field);

// Records as spreadsheets paste them: fields separated by tabs, a line break after each
// record.
std::string writeTabSeparated(const std::vector<std::vector<std::string>> &records);

} // namespace kestrova
