#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>
#include <string>
#include <vector>

// The settings file's text in the INI form QSettings reads and writes ("[plan]" then
// "watch=48", lists as "a, b", text with commas in quotes), so that files either wrote read
// the same. It is kept line by line as it was read: a change rewrites the line of its key and
// no other, and what the program does not know (other keys, comments) stays as it was. No
// temporary copy is made: reading needs no room on the disk.
class IniText {
public:
    // None when the bytes are no INI text: not UTF-8, a NUL byte, or a line that is neither
    // a section, a key with its value, a comment nor blank.
    static std::optional<IniText> parse(const std::string &bytes);

    // "plan/watch" → "48"; a list → a QStringList; "@Invalid()" → no value.
    QVariantMap values() const;
    // Puts `value` (text or a list of text) at `key`: its line rewritten, or added to its
    // section, or a section added at the end.
    void set(const QString &key, const QVariant &value);
    std::string bytes() const;

private:
    struct Line {
        QString text;    // without its line break (or the byte-order mark)
        QString key;     // "plan/watch" for a key's line; empty for others
        QString section; // the section it is in
    };
    std::string m_mark; // the byte-order mark the file began with, if any
    std::vector<Line> m_lines;
    QString m_lineEnd = QStringLiteral("\n");
};
