// The practice record's store without a window: each change saved whole, for spreadsheet
// programs; a record that cannot be read left as it is until the next save sets it aside.
#include "model/practice_store.h"
#include "practice_fixtures.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

kestrova::PracticeRound roundIn(const char *month) { return roundOf(month, 89500, 55.4); }

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class PracticeStoreTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_data = std::make_unique<QTemporaryDir>(); }
    void eachChangeIsSavedWholeAndReadsBack();
    void aRecordThatCannotBeReadIsSetAsideAtTheNextSave();

private:
    QString recordFile() const { return m_data->filePath(QStringLiteral("practice.csv")); }

    std::unique_ptr<QTemporaryDir> m_data;
};

void PracticeStoreTest::eachChangeIsSavedWholeAndReadsBack()
{
    {
        PracticeStore store(recordFile());
        QVERIFY(store.startupProblem().isEmpty());
        QSignalSpy changes(&store, &PracticeStore::roundsChanged);
        QVERIFY(store.add(roundIn("1月")).done);
        QVERIFY(store.add(roundIn("2月")).done);
        QVERIFY(readAll(recordFile()).startsWith("\xEF\xBB\xBF"));
        QVERIFY(store.clear().done);
        QCOMPARE(PracticeStore(recordFile()).rounds().size(), std::size_t{0});
        QVERIFY(store.add(roundIn("3月")).done);
        QVERIFY(store.canUndoClear());
        QVERIFY(store.undoClear().done);
        QCOMPARE(changes.size(), 5);
    }
    const PracticeStore reread(recordFile());
    QCOMPARE(reread.rounds(), (std::vector{roundIn("1月"), roundIn("2月"), roundIn("3月")}));
    QVERIFY(QFile::exists(recordFile() + QStringLiteral(".bak")));
}

void PracticeStoreTest::aRecordThatCannotBeReadIsSetAsideAtTheNextSave()
{
    QFile damaged(recordFile());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a practice record\n");
    damaged.close();

    PracticeStore store(recordFile());
    QVERIFY(store.rounds().empty());
    QVERIFY2(store.startupProblem().contains(QStringLiteral("练习记录从空白开始")), qPrintable(store.startupProblem()));
    QCOMPARE(readAll(recordFile()), QByteArray("not a practice record\n"));

    const Outcome saved = store.add(roundIn("1月"));
    QVERIFY(saved.done);
    const QStringList aside = QDir(m_data->path()).entryList({QStringLiteral("practice.csv.damaged-*")});
    QCOMPARE(aside.size(), 1);
    QVERIFY2(saved.message.contains(aside[0]), qPrintable(saved.message));
    QCOMPARE(readAll(m_data->filePath(aside[0])), QByteArray("not a practice record\n"));
    QCOMPARE(PracticeStore(recordFile()).rounds().size(), std::size_t{1});
}

QTEST_GUILESS_MAIN(PracticeStoreTest)
#include "practice_store_test.moc"
