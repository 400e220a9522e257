/*
 * Parses settings text in the INI form QSettings uses and writes it back with the lines not set
 * kept as they stood, but for their line ends. parse() breaks the bytes into lines, each with its
 * text, its section and, for a setting, its full key; it yields nothing when the text cannot be
 * taken whole. values() decodes those lines afresh at each call, set() rewrites or inserts lines
 * among them, and bytes() joins them again, so a value set shows in both.
 */
#include "model/ini_text.h"

#include <QStringDecoder>
#include <QStringList>

namespace {

const std::string ByteOrderMark = "\xEF\xBB\xBF";

// A section's name as keys are prefixed by it; none for QSettings' [General].
QString sectionOf(const QString &header)
{
    const QString name = header.mid(1, header.size() - 2).trimmed();
    return name.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ? QString() : name;
}

QString fullKey(const QString &section, const QString &name)
{
    QString key = name.trimmed();
    // A slash within a key is written as a backslash: `a\b` under [day] becomes `day/a/b`, and
    // set() turns it back.
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return section.isEmpty() ? key : section + QLatin1Char('/') + key;
}

// What a backslash and the character after it stand for in QSettings' values.
QChar escaped(QChar code)
{
    switch (code.unicode()) {
    case 'a': return QLatin1Char('\a');
    case 'b': return QLatin1Char('\b');
    case 'f': return QLatin1Char('\f');
    case 'n': return QLatin1Char('\n');
    case 'r': return QLatin1Char('\r');
    case 't': return QLatin1Char('\t');
    case 'v': return QLatin1Char('\v');
    default: return code; // \" \' \\ \? and any other character as itself
    }
}

// A value as QSettings reads it: split at commas outside quotes, each part's blanks trimmed
// where not quoted, escapes taken; one part is text, more a list.
QVariant valueOf(QStringView text)
{
    static const QString hexDigits = QStringLiteral("0123456789abcdefABCDEF");
    QStringList parts;
    QString part;
    qsizetype kept = 0; // what trimming leaves of the part: up to its last character not an unquoted blank
    bool quoted = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char('\\') && at + 1 < text.size()) {
            const QChar code = text[++at];
            if (code == QLatin1Char('x')) {
                qsizetype end = at + 1;
                // Stops after four digits: with `at` on the `x`, `\x4e2dab` takes 4e2d and leaves
                // `ab` as text.
                while (end < text.size() && end - at <= 4 && hexDigits.contains(text[end]))
                    ++end;
                part += QChar(char16_t(text.mid(at + 1, end - at - 1).toUInt(nullptr, 16)));
                at = end - 1;
            } else {
                part += escaped(code);
            }
            kept = part.size();
        } else if (!quoted && c == QLatin1Char(',')) {
            parts << part.left(kept);
            part.clear();
            kept = 0;
        } else if (!quoted && c.isSpace()) {
            // Leading blanks are dropped here; later ones are added but not counted in `kept`, so
            // ` a b  ,` yields `a b`.
            if (!part.isEmpty())
                part += c;
        } else {
            part += c;
            kept = part.size();
        }
    }
    parts << part.left(kept);
    if (parts.size() > 1)
        return parts;
    const QString &only = parts.front();
    if (only == QLatin1String("@Invalid()"))
        return {};
    // Undoes the `@` that textOf() puts before text starting with one: `@@x` reads as `@x`, so
    // such text cannot pass for the `@Invalid()` marker.
    return only.startsWith(QLatin1String("@@")) ? only.mid(1) : only;
}

// Text as QSettings writes it: quoted when it holds what would split or end it, escaped
// where it must be.
QString textOf(const QString &value)
{
    QString text;
    // A blank at either end would be lost to the trimming in valueOf() unless quoted.
    bool quote = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '"': text += QLatin1String("\\\""); break;
        case '\\': text += QLatin1String("\\\\"); break;
        case '\n': text += QLatin1String("\\n"); break;
        case '\r': text += QLatin1String("\\r"); break;
        case '\t': text += QLatin1String("\\t"); break;
        case ';':
        case ',':
        case '=':
            quote = true;
            text += c;
            break;
        default:
            // Padded to the four digits the reader takes at most, so that a hex digit following in
            // the text is not drawn into the escape: U+0001 and then `2` is written `\x00012`.
            if (c.unicode() < 0x20)
                text += QStringLiteral("\\x%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                text += c;
        }
    }
    if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));
    return quote ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

QString lineTextOf(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("@Invalid()");
    if (value.metaType().id() != QMetaType::QStringList)
        return textOf(value.toString());
    const QStringList list = value.toStringList();
    // An empty list is read back as an invalid value and a list of one as plain text;
    // toStringList() on either gives the list again.
    if (list.isEmpty())
        return QStringLiteral("@Invalid()");
    QStringList texts;
    for (const QString &item : list)
        texts << textOf(item);
    return texts.join(QStringLiteral(", "));
}

} // namespace

std::optional<IniText> IniText::parse(const std::string &bytes)
{
    IniText ini;
    std::string_view body = bytes;
    if (body.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        ini.m_mark = ByteOrderMark;
        body.remove_prefix(ByteOrderMark.size());
    }
    if (body.find('\0') != std::string_view::npos)
        return std::nullopt;
    // Stateless makes a sequence cut short at the end an error; otherwise it would be held over
    // for a next call and hasError() would miss it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(QByteArrayView(body.data(), qsizetype(body.size())));
    if (utf8.hasError())
        return std::nullopt;
    // One CRLF anywhere settles the ending of every line written: a mixed file comes out all CRLF.
    if (text.contains(QLatin1String("\r\n")))
        ini.m_lineEnd = QStringLiteral("\r\n");
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.back().isEmpty())
        lines.removeLast(); // the last line's break
    QString section;
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        Line kept{line, {}, section};
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            section = sectionOf(trimmed);
            kept.section = section;
        } else if (const qsizetype equals = line.indexOf(QLatin1Char('=')); equals > 0) {
            kept.key = fullKey(section, line.left(equals));
        } else if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char(';')) &&
                   !trimmed.startsWith(QLatin1Char('#'))) {
            // A single line that is neither header nor setting, nor blank, nor begun with `;` or
            // `#`, refuses the whole text: `abc` does, and so does `=5`, which has no name.
            return std::nullopt;
        }
        ini.m_lines.push_back(std::move(kept));
    }
    return ini;
}

QVariantMap IniText::values() const
{
    QVariantMap values;
    for (const Line &line : m_lines) {
        // A key on several lines yields its last value; only the first `=` divides, so `a=b=c`
        // gives `b=c`.
        if (!line.key.isEmpty())
            values.insert(line.key, valueOf(QStringView(line.text).mid(line.text.indexOf(QLatin1Char('=')) + 1)));
    }
    return values;
}

void IniText::set(const QString &key, const QVariant &value)
{
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    const QString section = slash < 0 ? QString() : key.left(slash);
    const QString name = slash < 0 ? key : key.mid(slash + 1);
    const QString text =
        QString(name).replace(QLatin1Char('/'), QLatin1Char('\\')) + QLatin1Char('=') + lineTextOf(value);
    bool found = false;
    // Each line with the key is changed, so the last one, which values() takes, holds the new
    // value too.
    for (Line &line : m_lines) {
        if (line.key == key) {
            line.text = text;
            found = true;
        }
    }
    if (found)
        return;
    // After the last key of its section, or its header; else in a new section at the end.
    std::optional<std::size_t> after;
    for (std::size_t at = 0; at < m_lines.size(); ++at) {
        const Line &line = m_lines[at];
        const bool header = line.text.trimmed().startsWith(QLatin1Char('['));
        // Lines without a key are passed over unless they are headers, so a new key lands above
        // the blank line that parts its section from the next.
        if (line.section == section && (!line.key.isEmpty() || header))
            after = at;
    }
    if (!after) {
        if (!m_lines.empty() && !m_lines.back().text.trimmed().isEmpty())
            m_lines.push_back({QString(), QString(), m_lines.back().section});
        const QString header = section.isEmpty() ? QStringLiteral("General") : section;
        m_lines.push_back({QLatin1Char('[') + header + QLatin1Char(']'), QString(), section});
        after = m_lines.size() - 1;
    }
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(*after + 1), Line{text, key, section});
}

std::string IniText::bytes() const
{
    QString text;
    // Each line gets an ending, so a last line that had none gains one.
    for (const Line &line : m_lines)
        text += line.text + m_lineEnd;
    return m_mark + text.toStdString();
}
