/*
 * Turns CSV text into records whose fields remember their line and column, and turns rows of
 * strings back into CSV text. Reading is one forward pass over a shared position and line counter:
 * records() asks record() for a row at a time, record() hands each field to quoted() or
 * unquoted(), and then consumes the comma or line break they stopped at. Bad quoting ends the pass
 * with a CsvError.
 */
#include "analysis/csv.h"

namespace kestrova {

CsvError::CsvError(int line, int column, const std::string &what)
    : std::runtime_error(what), m_line(line), m_column(column)
{
}

namespace {

class CsvReader {
public:
    explicit CsvReader(std::string_view text) : m_text(text) {}

    std::vector<CsvRecord> records()
    {
        std::vector<CsvRecord> records;
        // A final line break leaves m_at at the end, so no record follows it. An empty line
        // between others does count: "a\n\nb" gives three records, the middle one with a single
        // empty field.
        while (m_at < m_text.size()) {
            records.push_back(record());
            ++m_line;
        }
        return records;
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    char current() const { return m_text[m_at]; }

    // The length of the line break (CRLF, LF or a lone CR) that comes next, or 0.
    std::size_t lineBreakAhead() const
    {
        if (atEnd() || (current() != '\n' && current() != '\r'))
            return 0;
        // CR and LF together are one break of length 2; taken singly they would give an extra
        // empty record.
        return current() == '\r' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '\n' ? 2 : 1;
    }

    bool lineBreak()
    {
        const std::size_t length = lineBreakAhead();
        m_at += length;
        return length > 0;
    }

    CsvRecord record()
    {
        CsvRecord fields;
        for (;;) {
            // The line is stored before the field is read, so a quoted field spanning several
            // lines keeps the line it starts on.
            fields.push_back({{}, m_line, static_cast<int>(fields.size()) + 1});
            CsvField &field = fields.back();
            if (!atEnd() && current() == '"')
                quoted(field);
            else
                unquoted(field);
            // Both readers stop only at the end, a line break or a comma, so what is left to skip
            // below is a comma. "a," therefore gives a second, empty field.
            if (atEnd() || lineBreak())
                return fields;
            ++m_at; // the comma
        }
    }

    void unquoted(CsvField &field)
    {
        const std::size_t start = m_at;
        while (!atEnd() && current() != ',' && lineBreakAhead() == 0)
            ++m_at;
        field.text.assign(m_text.substr(start, m_at - start));
    }

    void quoted(CsvField &field)
    {
        ++m_at; // the opening quote
        for (;;) {
            if (atEnd())
                throw CsvError(field.line, field.column, "一个结束引号（引号内的字段没有结束）");
            // A line break inside the field still counts as a line of the file.
            if (const std::size_t lineBreak = lineBreakAhead(); lineBreak > 0) {
                field.text.append(m_text.substr(m_at, lineBreak));
                m_at += lineBreak;
                ++m_line;
                continue;
            }
            const char c = current();
            ++m_at;
            if (c != '"') {
                field.text += c;
                continue;
            }
            // A doubled quote stands for one and reading goes on; a single one closes the field.
            if (!atEnd() && current() == '"') {
                field.text += '"';
                ++m_at;
                continue;
            }
            break;
        }
        // Reports the line where the field closed, which may be below field.line.
        if (!atEnd() && current() != ',' && lineBreakAhead() == 0)
            throw CsvError(m_line, field.column, "结束引号后是逗号或换行");
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
};

bool needsQuotes(const std::string &field) { return field.find_first_of(",\"\r\n") != std::string::npos; }

} // namespace

std::vector<CsvRecord> parseCsv(std::string_view text) { return CsvReader(text).records(); }

std::string writeCsv(const std::vector<std::vector<std::string>> &records)
{
    std::string out;
    for (const auto &record : records) {
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i > 0)
                out += ',';
            if (!needsQuotes(record[i])) {
                out += record[i];
                continue;
            }
            out += '"';
            for (const char c : record[i]) {
                if (c == '"')
                    out += '"';
                out += c;
            }
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

} // namespace kestrova
