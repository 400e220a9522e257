/*
 * Checks that standard buttons and menus are in Chinese after one call installs Qt's translation
 * on the application. The installation runs once, before the tests, because widgets take their
 * texts when they are built. The tests then build a bare button box, a message box, an entry's
 * menu and the month editor, and read their texts.
 */
#include "ui/common/qt_translation.h"
#include "ui/my_months/month_editor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

// Qt's own buttons and menus speak Chinese once the program has installed Qt's translation,
// whatever the system's language.
class QtTranslationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void standardButtonsSpeakChinese();
    void theEntryBoxMenuSpeaksChinese();
    void theMonthEditorsButtonsSpeakChinese();
};

void QtTranslationTest::initTestCase()
{
    // With English as the default locale, the Chinese texts below cannot come from the language of
    // the machine running the test.
    QLocale::setDefault(QLocale(QLocale::English));
    QVERIFY(installQtChineseTranslation(*QCoreApplication::instance()));
}

void QtTranslationTest::standardButtonsSpeakChinese()
{
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QMessageBox question(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    // Only the start is compared, so a mnemonic after the word, such as (&Y), does not matter.
    QVERIFY2(question.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")),
             qPrintable(question.button(QMessageBox::Yes)->text()));
    QVERIFY2(question.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")),
             qPrintable(question.button(QMessageBox::No)->text()));
}

void QtTranslationTest::theEntryBoxMenuSpeaksChinese()
{
    QLineEdit entry;
    // The caller owns this menu. Declared after the entry, it is destroyed before it.
    std::unique_ptr<QMenu> menu(entry.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    // The texts are joined so that a failure prints the whole menu.
    QVERIFY2(texts.join(QLatin1Char(' ')).contains(QStringLiteral("粘贴")), qPrintable(texts.join(QLatin1Char(' '))));
}

void QtTranslationTest::theMonthEditorsButtonsSpeakChinese()
{
    MonthEditor editor(QStringLiteral("新建月份"), {}, {}, {}, nullptr);
    auto *buttons = editor.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    // The whole text is compared here: the editor's OK has a mnemonic, while that of the bare box
    // above reads 确定 alone.
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定(&O)"));
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}

QTEST_MAIN(QtTranslationTest)
#include "qt_translation_test.moc"
