/*
 * Checks small rules of the user interface by calling their functions directly, without creating a
 * widget. Three of the tests are driven by tables: Qt Test runs the slot ending in _data first,
 * then the slot of the same name once for each row, and QFETCH reads the row's values by column
 * name. The start folder depends on the process's environment instead, so its test changes that
 * for a while and puts it back.
 */
#include "ui/common/file_dialogs.h"
#include "ui/common/message_boxes.h"
#include "ui/main_window/entry_keys.h"

#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

class UiRulesTest : public QObject {
    Q_OBJECT

private slots:
    void titleComesFromTheExecutableName_data();
    void titleComesFromTheExecutableName();
    void errorMessagesGetAClosingFullStop_data();
    void errorMessagesGetAClosingFullStop();
    void keysTypeTheirCharacter_data();
    void keysTypeTheirCharacter();
    void fileChoosersOpenInAFolderThatExists();
};

// A home without a documents folder: the choosers open in the home itself; once there is
// one, in it.
void UiRulesTest::fileChoosersOpenInAFolderThatExists()
{
#ifdef Q_OS_WIN
    QSKIP("Windows finds the documents folder through its shell, not through HOME");
#endif
    const QTemporaryDir home;
    // The environment belongs to the whole process, so the old values are kept for the tests that
    // run after this one.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    // On Linux, Qt looks up the documents folder in user-dirs.dirs under this folder; left alone,
    // the user's own settings could decide the result.
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    // Both results are only stored here and compared once the environment is restored, because a
    // failing QCOMPARE returns from the test at once.
    const QString withoutDocuments = fileChooserStartFolder();
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    const QString withDocuments = fileChooserStartFolder();
    qputenv("HOME", oldHome);
    // qgetenv gives a null array for a variable that was not set, as distinct from one set to an
    // empty text, so an unset variable is unset again.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(withoutDocuments, home.path());
    QCOMPARE(withDocuments, home.path() + QStringLiteral("/Documents"));
}

// The rows fix three things: the name ends at its first dot, its first character keeps its case,
// and the rest becomes lower case. So "kEs.tr.exe" is cut to "kEs" and shown as "kes", and a name
// starting with a dot leaves nothing.
void UiRulesTest::titleComesFromTheExecutableName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "kestrova"
                           << "kestrova";
    QTest::newRow("windows") << "Kestrova.exe"
                             << "Kestrova";
    QTest::newRow("upper") << "KESTROVA.EXE"
                           << "Kestrova";
    QTest::newRow("two dots") << "kEs.tr.exe"
                              << "kes";
    QTest::newRow("leading dot") << ".hidden"
                                 << "";
}

void UiRulesTest::titleComesFromTheExecutableName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QCOMPARE(titleFromExecutableName(fileName), title);
}

// What counts is the last character. A letter or a slash gets a full stop; a full stop, a quote or
// a closing bracket does not, and an empty message stays empty.
void UiRulesTest::errorMessagesGetAClosingFullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "'x' is not a valid integer value"
                            << "'x' is not a valid integer value.";
    QTest::newRow("full stop") << "done."
                               << "done.";
    QTest::newRow("quote") << "said '"
                           << "said '";
    QTest::newRow("digit") << "List index out of bounds (5)"
                           << "List index out of bounds (5)";
    QTest::newRow("slash") << "a/"
                           << "a/.";
    QTest::newRow("empty") << ""
                           << "";
}

void UiRulesTest::errorMessagesGetAClosingFullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(withClosingFullStop(message), shown);
}

// A typed character has one of three outcomes: accepted, refused, or neither, as for Enter and
// Ctrl+V. In rows with -1 the last two columns are not read, since the test returns before them.
void UiRulesTest::keysTypeTheirCharacter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("typed"); // -1: no character
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("refused");

    QTest::newRow("digit") << int(Qt::Key_7) << 0 << "7" << int('7') << true << false;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << "\b" << 8 << true << false;
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << "a" << int('a') << false << true;
    QTest::newRow("blank") << int(Qt::Key_Space) << 0 << " " << 32 << false << true;
    QTest::newRow("enter") << int(Qt::Key_Return) << 0 << "\r" << 13 << false << false;
    // The event has no text, so the character must come from the key: V is 86, and 86 − 64 = 22,
    // the control character of Ctrl+V.
    QTest::newRow("ctrl+v without text") << int(Qt::Key_V) << int(Qt::ControlModifier) << "" << 22 << false << false;
    // Here the event does carry a text, "V", and the result must still be 22, not 86.
    QTest::newRow("ctrl+shift+v") << int(Qt::Key_V) << int(Qt::ControlModifier | Qt::ShiftModifier) << "V" << 22
                                  << false << false;
    QTest::newRow("tab") << int(Qt::Key_Tab) << 0 << "\t" << -1 << false << false;
    // Tab above and Delete here have a text, yet must count as no character.
    QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << "\x7f" << -1 << false << false;
    QTest::newRow("arrow") << int(Qt::Key_Left) << 0 << "" << -1 << false << false;
}

void UiRulesTest::keysTypeTheirCharacter()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, typed);
    QFETCH(bool, accepted);
    QFETCH(bool, refused);

    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    const auto character = typedCharacter(event);
    if (typed < 0) {
        QVERIFY(!character);
        return;
    }
    // Checked before the character is read below; an empty result must not be dereferenced.
    QVERIFY(character);
    QCOMPARE(character->unicode(), char16_t(typed));
    QCOMPARE(isAcceptedEntryCharacter(*character), accepted);
    QCOMPARE(isRefusedByDigitsOnly(*character), refused);
}

// Without a GUI application the test needs no display; key events can be built without one, but a
// widget could not.
QTEST_GUILESS_MAIN(UiRulesTest)
#include "ui_rules_test.moc"
