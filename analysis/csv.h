#pragma once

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

// Reads CSV as RFC 4180 describes it: fields separated by commas, records by CRLF, LF or
// a lone CR (as older spreadsheet programs on the Mac write), quoted fields holding commas,
// line breaks and doubled quotes. A line break at the very end starts no further record.
std::vector<CsvRecord> parseCsv(std::string_view text);

// Writes records the same way, with CRLF after each; fields with a comma, quote or line
// break are quoted.
std::string writeCsv(const std::vector<std::vector<std::string>> &records);

} // namespace kestrova
