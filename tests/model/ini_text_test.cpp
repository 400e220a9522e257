// The settings file's text as QSettings reads and writes it: what either writes, the other
// reads the same; a change rewrites its key's line and leaves every other line as it was.
#include "model/ini_text.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The file is opened without the Text flag, so line breaks arrive as they are on disk. One that
// cannot be opened gives an empty string, which parses as valid, so the test would then fail on
// the missing values and not on the parse.
std::string bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

class IniTextTest : public QObject {
    Q_OBJECT

private slots:
    void whatEitherWritesTheOtherReads_data();
    void whatEitherWritesTheOtherReads();
    void aChangeRewritesItsLineAlone();
    void whatIsNoIniTextIsRefused();
};

// Each value is one that a careless writer would spoil: commas split lists, quotes and backslashes
// need escaping, and blanks at the ends vanish unless quoted.
void IniTextTest::whatEitherWritesTheOtherReads_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("a number") << "plan/watch" << QVariant(QStringLiteral("48"));
    QTest::newRow("a tenth") << "plan/submit" << QVariant(QStringLiteral("55.5"));
    QTest::newRow("servers") << "day/servers"
                             << QVariant(QStringList{"127.0.0.1:50123", "[::1]:123", "cn.pool.ntp.org"});
    QTest::newRow("one server") << "day/servers" << QVariant(QStringLiteral("time.windows.com"));
    QTest::newRow("commas, quotes, a backslash") << "other/text" << QVariant(QStringLiteral("a, \"b\"; c=d \\ e"));
    QTest::newRow("blanks at the ends") << "other/text" << QVariant(QStringLiteral("  spaced  "));
    // QSettings marks its typed values with a leading @, so a plain text that starts with one has
    // to be escaped to come back as text.
    QTest::newRow("an at sign first") << "other/text" << QVariant(QStringLiteral("@ByteArray(x)"));
    // Written raw, the line break would end the entry and leave the rest as a line of its own.
    QTest::newRow("a line break and a tab") << "other/text" << QVariant(QStringLiteral("one\ntwo\tthree"));
    QTest::newRow("Chinese") << "other/text" << QVariant(QStringLiteral("看价 48 秒"));
    QTest::newRow("a list with a comma in one") << "other/list" << QVariant(QStringList{"a, b", " c", "d"});
    // QSettings files a key without a section under [General] and still reads it back by its bare
    // name.
    QTest::newRow("a key of no section") << "loose" << QVariant(QStringLiteral("1"));
}

// Goes both ways: first QSettings writes and IniText reads, then IniText writes and both read.
void IniTextTest::whatEitherWritesTheOtherReads()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("byQSettings.ini"));
    {
        // The inner scope matters: QSettings writes its changes out at the latest when destroyed,
        // so the file is complete only after the closing brace.
        QSettings settings(path, QSettings::IniFormat);
        // A second key, in the same section as some of the rows, shows that the value under test
        // does not disturb its neighbour.
        settings.setValue(QStringLiteral("plan/add"), QStringLiteral("700"));
        settings.setValue(key, value);
    }
    const std::optional<IniText> read = IniText::parse(bytesOf(path));
    QVERIFY(read);
    // Compared as lists because an INI line does not tell a single string from a list of one;
    // toStringList gives the same for both.
    QCOMPARE(read->values().value(key).toStringList(), value.toStringList());
    QCOMPARE(read->values().value(QStringLiteral("plan/add")), QVariant(QStringLiteral("700")));

    IniText ours = *IniText::parse("[plan]\nadd=700\n");
    ours.set(key, value);
    const QString oursPath = folder.filePath(QStringLiteral("ours.ini"));
    QFile file(oursPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const std::string bytes = ours.bytes();
    file.write(bytes.data(), qint64(bytes.size()));
    // Has to come before QSettings opens the path, or part of the text could still sit in QFile's
    // buffer.
    file.close();
    const QSettings settings(oursPath, QSettings::IniFormat);
    // QSettings reports a line it cannot parse as a format error here, even when the keys asked
    // for below read well.
    QCOMPARE(settings.status(), QSettings::NoError);
    QCOMPARE(settings.value(key).toStringList(), value.toStringList());
    QCOMPARE(settings.value(QStringLiteral("plan/add")), QVariant(QStringLiteral("700")));
    QCOMPARE(IniText::parse(bytes)->values().value(key).toStringList(), value.toStringList());
}

// Comments, unknown keys, a byte-order mark and Windows' line breaks stay; a key new to its
// section joins it, one of a new section comes in one at the end.
void IniTextTest::aChangeRewritesItsLineAlone()
{
    // The file opens with the UTF-8 byte-order mark. A hex escape takes in every hex digit that
    // follows it, and the semicolon ends the last one here; text starting with a digit or a letter
    // from a to f would be swallowed.
    const std::string file = "\xEF\xBB\xBF; kept by hand\r\n[plan]\r\nwatch=40\r\n# why 40\r\nodd = key \r\n\r\n"
                             "[rules]\r\nstep=100\r\n";
    IniText text = *IniText::parse(file);
    text.set(QStringLiteral("plan/watch"), QStringLiteral("45"));
    // The new key goes right after the last entry of [plan], before the blank line that parts it
    // from [rules], so the sections stay apart.
    text.set(QStringLiteral("plan/add"), QStringLiteral("500"));
    text.set(QStringLiteral("day/servers"), QStringList{"127.0.0.1", "::1"});
    QCOMPARE(text.bytes(),
             std::string("\xEF\xBB\xBF; kept by hand\r\n[plan]\r\nwatch=45\r\n# why 40\r\nodd = key \r\n"
                         "add=500\r\n\r\n[rules]\r\nstep=100\r\n\r\n[day]\r\nservers=127.0.0.1, ::1\r\n"));
    // The blanks around the key and the value stay in the bytes but are not part of what is read.
    QCOMPARE(text.values().value(QStringLiteral("plan/odd")), QVariant(QStringLiteral("key")));
}

void IniTextTest::whatIsNoIniTextIsRefused()
{
    // The length is given because a plain literal would stop at the zero byte: 7 bytes of section
    // line, 9 of entry and the zero make 17. Without the zero the text would be valid.
    QVERIFY(!IniText::parse(std::string("[plan]\nwatch=40\n\0", 17)));
    // The bytes FF and FE cannot occur in UTF-8.
    QVERIFY(!IniText::parse("[plan]\nwatch=\xff\xfe\n"));
    QVERIFY(!IniText::parse("[plan]\njust some words\n"));
    // Empty and comment-only texts count as valid files without values, so they must not be
    // mistaken for damaged ones.
    QVERIFY(IniText::parse(""));
    QVERIFY(IniText::parse("\n; only a comment\n"));
}

QTEST_GUILESS_MAIN(IniTextTest)
#include "ini_text_test.moc"
