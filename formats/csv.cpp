/*
 * Reads separated text record by record and writes records as CSV or tab-separated text. next()
 * hands each field to quoted() or unquoted(), which stop at a separator, a line break or the end,
 * and then itself steps over what they stopped at. The place in the text and the line number carry
 * over from call to call, so reading only goes forward. The writing functions share no state with
 * the reader and build their text in one string.
 */
#include "formats/csv.h"

#include <algorithm>

namespace kestrova {

CsvError::CsvError(int line, int column, const std::string &what)
    : std::runtime_error(what), m_line(line), m_column(column)
{
}

std::string separatorName(char separator)
{
    switch (separator) {
    case '\t': return "制表符";
    case ';': return "分号";
    default: return "逗号";
    }
}

CsvReader::CsvReader(std::string_view text, std::size_t fieldLimit, char separator)
    : m_text(text), m_fieldLimit(fieldLimit), m_separator(separator)
{
}

// An empty line is a record of one empty field, and a separator at the very end of the text is
// followed by one more empty field: "a," gives "a" and "".
bool CsvReader::next(CsvRecord &fields)
{
    if (atEnd())
        return false;
    std::size_t count = 0;
    m_cutShort = false;
    for (;;) {
        // The fields' strings are reused from record to record.
        if (count == fields.size())
            fields.emplace_back();
        CsvField &field = fields[count++];
        field.text.clear();
        field.quoted = false;
        field.line = m_line;
        field.column = static_cast<int>(count);
        if (!atEnd() && current() == '"')
            quoted(field);
        else
            unquoted(field);
        // lineBreak() also steps over the break it finds, so it is asked just once for each field.
        if (atEnd() || lineBreak())
            break;
        ++m_at; // the separator
        // Tested only after a separator, so a record of just fieldLimit fields is whole. With a
        // limit of 2, "a,b" is complete, while "a,b,c" is cut with m_at at the c; another next()
        // would read that c as a new record.
        if (count == m_fieldLimit) {
            m_cutShort = true;
            break;
        }
    }
    fields.resize(count);
    ++m_line;
    return true;
}

std::size_t CsvReader::lineBreakAhead() const
{
    if (atEnd() || (current() != '\n' && current() != '\r'))
        return 0;
    // CRLF is taken as one break of two characters; as two breaks it would add an empty record and
    // put the line numbers out.
    return current() == '\r' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '\n' ? 2 : 1;
}

bool CsvReader::lineBreak()
{
    const std::size_t length = lineBreakAhead();
    m_at += length;
    return length > 0;
}

void CsvReader::unquoted(CsvField &field)
{
    const std::size_t start = m_at;
    while (!atEnd() && current() != m_separator && lineBreakAhead() == 0)
        ++m_at;
    // A quote further into the field is plain text here: a"b keeps its three characters.
    field.text.assign(m_text.substr(start, m_at - start));
}

void CsvReader::quoted(CsvField &field)
{
    ++m_at; // the opening quote
    field.quoted = true;
    for (;;) {
        // Everything up to the next quote or line break is the field's as it stands.
        const std::size_t stop = std::min(m_text.find_first_of("\"\r\n", m_at), m_text.size());
        field.text.append(m_text.substr(m_at, stop - m_at));
        m_at = stop;
        // No quote was left, so the search ran to the end of the text. The error names the field's
        // start, which may lie many lines above.
        if (atEnd())
            throw CsvError(field.line, field.column, "一个结束引号（引号内的字段没有结束）");
        // A line break inside the field still counts as a line of the file.
        if (const std::size_t breakLength = lineBreakAhead(); breakLength > 0) {
            field.text.append(m_text.substr(m_at, breakLength));
            m_at += breakLength;
            ++m_line;
            continue;
        }
        ++m_at; // a quote: doubled, it is one quote of the field; else the field ends
        if (!atEnd() && current() == '"') {
            field.text += '"';
            ++m_at;
            continue;
        }
        break;
    }
    // Here the error takes m_line, not field.line, since the closing quote may stand lines below
    // the opening one.
    if (!atEnd() && current() != m_separator && lineBreakAhead() == 0)
        throw CsvError(m_line, field.column, "结束引号后是" + separatorName(m_separator) + "或换行");
}

namespace {

// Character by character: find_first_of looks the set up once for each of them.
bool needsQuotes(std::string_view field)
{
    return std::any_of(field.begin(), field.end(),
                       [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
}

} // namespace

std::vector<CsvRecord> parseCsv(std::string_view text)
{
    CsvReader reader(text);
    std::vector<CsvRecord> records;
    // The record is copied, not moved, which leaves its strings for next() to reuse.
    for (CsvRecord record; reader.next(record);)
        records.push_back(record);
    return records;
}

void appendCsvField(std::string &out, std::string_view field)
{
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    // The field a"b is written as "a""b", which quoted() reads back as a"b.
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string writeCsvRecord(const std::vector<std::string> &record)
{
    // A record without fields gives a bare CRLF, which next() reads back as one empty field.
    std::string out;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (i > 0)
            out += ',';
        appendCsvField(out, record[i]);
    }
    return out + "\r\n";
}

std::string writeCsv(const std::vector<std::vector<std::string>> &records)
{
    std::string out;
    for (const auto &record : records)
        out += writeCsvRecord(record);
    return out;
}

std::string writeTabSeparated(const std::vector<std::vector<std::string>> &records)
{
    std::string out;
    for (const auto &record : records) {
        for (std::size_t i = 0; i < record.size(); ++i)
            out += (i ? "\t" : "") + record[i];
        out += '\n';
    }
    return out;
}

} // namespace kestrova
