// The practice record's store without a window: a round added to the end of the file, a
// clear or an undo saved whole, for spreadsheet programs; a record that cannot be read left
// as it is until the next save sets it aside; another program's version of the file merged
// by rows or kept beside, never written over in silence.
#include "another_program.h"
#include "auction/measured_send_error.h"
#include "auction/practice_file.h"
#include "model/practice_store.h"
#include "model/text_encoding.h"
#include "practice_fixtures.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

kestrova::PracticeRound roundIn(const char *month) { return roundOf(month, 89500, 554); }

// A round played at `when`: rounds are merged in the order they were played.
kestrova::PracticeRound played(const char *month, const char *when)
{
    kestrova::PracticeRound round = roundIn(month);
    round.when = when;
    return round;
}

const kestrova::PracticeRound First = played("1月", "2026-12-17 10:00:00");
const kestrova::PracticeRound Second = played("2月", "2026-12-17 10:05:00");
const kestrova::PracticeRound Third = played("3月", "2026-12-17 10:07:00");
const kestrova::PracticeRound Fourth = played("4月", "2026-12-17 10:09:00");

// The file as the program writes it.
QByteArray fileOf(const std::vector<kestrova::PracticeRound> &rounds)
{
    return QByteArray::fromStdString(Utf8ByteOrderMark + kestrova::writePracticeFile(rounds));
}

QByteArray lineOf(const kestrova::PracticeRound &round)
{
    return QByteArray::fromStdString(kestrova::practiceFileLine(round));
}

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
    void aRoundIsAddedToTheEndOfTheFile();
    void aRoundIsAddedToAFileFromBeforeThePlannedMomentsMeaningAsItIs();
    void aFileOfTwoVersionsASpreadsheetSavedAgainIsFollowed();
    void aRoundNotSavedGoesWithTheNextSave();
    void aFileASpreadsheetSavedIsWrittenWholeBeforeRoundsAreAdded();
    void aRecordThatCannotBeReadIsSetAsideAtTheNextSave();
    void anotherProgramsRoundsAreMergedByRows();
    void aRoundEndingRightAfterAnotherProgramWroteKeepsBoth();
    void theSameRoundsASpreadsheetRewroteAreNoChange();
    void aRoundEndedWhileALongRecordOfAnotherIsMergedFollowsIt();
    void aClearNotSavedYetKeepsTheOtherVersionBeside();
    void aFileRemovedOutsideEmptiesTheRecordUndoably();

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

// The file grows by the round's line: nothing before it is written again, and no backup is
// made of a file that only grew.
void PracticeStoreTest::aRoundIsAddedToTheEndOfTheFile()
{
    PracticeStore store(recordFile());
    QVERIFY(store.add(First).done);
    QCOMPARE(readAll(recordFile()), fileOf({First}));
    QVERIFY(store.add(Second).done);
    QVERIFY(store.add(Third).done);
    QCOMPARE(readAll(recordFile()), fileOf({First}) + lineOf(Second) + lineOf(Third));
    QVERIFY(!QFile::exists(recordFile() + QStringLiteral(".bak")));
    QCOMPARE(PracticeStore(recordFile()).rounds(), (std::vector{First, Second, Third}));
}

// A file an earlier version wrote, without 计划时刻: a round played now is added by its line,
// the header left as it was; the file reads back whole, its old rounds measured by their
// arrival. Written whole (a clear undone), it gains the column, empty for the old rounds.
void PracticeStoreTest::aRoundIsAddedToAFileFromBeforeThePlannedMomentsMeaningAsItIs()
{
    const QByteArray before =
        "\xEF\xBB\xBF"
        "练习时间,月份,速度,看价秒,加价,计划出价秒,看到价格,出价,发出秒,到达秒,收盘,覆盖,差额,结果,出价次数\r\n"
        "2026-12-01 10:00:00,1月,1.0,48,700,55.0,88800,89500,54.5,55.0,89500,是,0,成交,1\r\n"
        "2026-12-01 10:01:00,2月,1.0,48,700,55.0,88800,89500,54.8,55.6,89500,是,0,成交,1\r\n";
    writeAsAnotherProgram(recordFile(), before);
    const QByteArray added = "2026-12-17 10:00:00,1月,1.0,48,700,55.0,88800,89500,54.9,55.4,89500,是,0,成交,1,发出\r\n";
    {
        PracticeStore store(recordFile());
        QVERIFY(store.startupProblem().isEmpty());
        QVERIFY(store.add(First).done);
        QCOMPARE(readAll(recordFile()), before + added);
        QVERIFY(!QFile::exists(recordFile() + QStringLiteral(".bak")));
    }
    const auto readBack = [this] {
        const std::vector<kestrova::PracticeRound> rounds = PracticeStore(recordFile()).rounds();
        QCOMPARE(rounds.size(), std::size_t{3});
        QCOMPARE(rounds[0].result.submitMeaning, kestrova::PlannedResult::SubmitMeaning::Arrival);
        QCOMPARE(rounds[1].result.submitMeaning, kestrova::PlannedResult::SubmitMeaning::Arrival);
        QCOMPARE(rounds[2], First);
        // Arrived 0.0 and +0.6 s from 55.0; sent -0.1 s.
        QCOMPARE(kestrova::sendErrorsOf(rounds), (std::vector<int>{0, 6, -1}));
    };
    readBack();
    {
        PracticeStore store(recordFile());
        QVERIFY(store.clear().done);
        QVERIFY(store.undoClear().done);
    }
    QCOMPARE(readAll(recordFile()),
             QByteArray("\xEF\xBB\xBF"
                        "练习时间,月份,速度,看价秒,加价,计划出价秒,看到价格,出价,发出秒,到达秒,收盘,覆盖,差额,结果,"
                        "出价次数,计划时刻\r\n"
                        "2026-12-01 10:00:00,1月,1.0,48,700,55.0,88800,89500,54.5,55.0,89500,是,0,成交,1,\r\n"
                        "2026-12-01 10:01:00,2月,1.0,48,700,55.0,88800,89500,54.8,55.6,89500,是,0,成交,1,\r\n") +
                 added);
    readBack();
}

// The file from before 计划时刻 with a round of the program's added: a spreadsheet saves it
// again with every line as long as the longest (its header and old lines a cell more, empty)
// and in its own forms. The record follows it quietly, its rounds as they were.
void PracticeStoreTest::aFileOfTwoVersionsASpreadsheetSavedAgainIsFollowed()
{
    writeAsAnotherProgram(
        recordFile(),
        "\xEF\xBB\xBF"
        "练习时间,月份,速度,看价秒,加价,计划出价秒,看到价格,出价,发出秒,到达秒,收盘,覆盖,差额,结果,出价次数\r\n"
        "2026-12-01 10:00:00,1月,1.0,48,700,55.0,88800,89500,54.5,55.0,89500,是,0,成交,1\r\n");
    PracticeStore store(recordFile());
    QVERIFY(store.add(First).done);
    const std::vector<kestrova::PracticeRound> before = store.rounds();
    QSignalSpy told(&store, &PracticeStore::told);
    const QByteArray theirs =
        "练习时间,月份,速度,看价秒,加价,计划出价秒,看到价格,出价,发出秒,到达秒,收盘,覆盖,差额,结果,出价次数,\n"
        "2026/12/1 10:00,1月,1,48,700,55,88800,89500,54.5,55,89500,是,0,成交,1,\n"
        "2026/12/17 10:00,1月,1,48,700,55,88800,89500,54.9,55.4,89500,是,0,成交,1,发出\n";
    writeAsAnotherProgram(recordFile(), theirs);
    QVERIFY2(QTest::qWaitFor([&] { return store.rounds().front().when == "2026/12/1 10:00"; }, 5000),
             told.isEmpty() ? "the change was not followed" : qPrintable(told.at(0).at(0).toString()));
    QVERIFY(told.isEmpty());
    QCOMPARE(readAll(recordFile()), theirs);
    const std::vector<kestrova::PracticeRound> after = PracticeStore(recordFile()).rounds();
    QCOMPARE(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        QCOMPARE(after[i].result, before[i].result);
}

void PracticeStoreTest::aRoundNotSavedGoesWithTheNextSave()
{
    bool forbidden = false;
    PracticeStore store(recordFile(), [&] { return forbidden ? QStringLiteral("另一个程序正在使用") : QString(); });
    QVERIFY(store.add(First).done);
    forbidden = true;
    const Outcome refused = store.add(Second);
    QVERIFY(!refused.done);
    QCOMPARE(refused.message, QStringLiteral("另一个程序正在使用"));
    QCOMPARE(store.rounds(), (std::vector{First, Second})); // still shown
    QCOMPARE(readAll(recordFile()), fileOf({First}));
    forbidden = false;
    QVERIFY(store.add(Third).done);
    QCOMPARE(readAll(recordFile()), fileOf({First}) + lineOf(Second) + lineOf(Third));
}

// Saved by a spreadsheet program (no byte-order mark, LF, its last line unended): lines of
// the program's own are never added to text of another form.
void PracticeStoreTest::aFileASpreadsheetSavedIsWrittenWholeBeforeRoundsAreAdded()
{
    QByteArray theirs = QByteArray::fromStdString(kestrova::writePracticeFile({First})).replace("\r\n", "\n");
    theirs.chop(1);
    QFile file(recordFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(theirs);
    file.close();
    PracticeStore store(recordFile());
    QCOMPARE(store.rounds(), std::vector{First});
    QVERIFY(store.add(Second).done);
    QCOMPARE(readAll(recordFile()), fileOf({First, Second}));
    QCOMPARE(readAll(recordFile() + QStringLiteral(".bak")), theirs);
}

// Nothing of the record's is waiting to be saved: the other version is taken in, and what
// it lacks of the record is put back, the other version kept as the backup.
void PracticeStoreTest::anotherProgramsRoundsAreMergedByRows()
{
    PracticeStore store(recordFile());
    QVERIFY(store.add(First).done);
    QVERIFY(store.add(Second).done);
    QSignalSpy told(&store, &PracticeStore::told);

    // A second copy that had only the first round adds one of its own.
    writeAsAnotherProgram(recordFile(), fileOf({First, Third}));
    QVERIFY(told.wait(5000));
    QCOMPARE(store.rounds(), (std::vector{First, Second, Third}));
    const QString said = told.at(0).at(0).toString();
    QVERIFY2(said.contains(QStringLiteral("已载入文件中新的 1 轮练习")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("程序中另有 1 轮不在文件中，一并保存")), qPrintable(said));
    QCOMPARE(readAll(recordFile()), fileOf({First, Second, Third}));
    QCOMPARE(readAll(recordFile() + QStringLiteral(".bak")), fileOf({First, Third}));

    // Another that only adds is followed, its file kept as it is and added to.
    told.clear();
    writeAsAnotherProgram(recordFile(), fileOf({First, Second, Third, Fourth}));
    QVERIFY(told.wait(5000));
    QCOMPARE(store.rounds(), (std::vector{First, Second, Third, Fourth}));
    const kestrova::PracticeRound fifth = played("5月", "2026-12-17 10:11:00");
    QVERIFY(store.add(fifth).done);
    QCOMPARE(readAll(recordFile()), fileOf({First, Second, Third, Fourth}) + lineOf(fifth));
}

// A spreadsheet saves the record again in its own forms (the time without its seconds, whole
// seconds without their tenth, a speed of 1): the rounds are the same, nothing is told or
// written.
void PracticeStoreTest::theSameRoundsASpreadsheetRewroteAreNoChange()
{
    PracticeStore store(recordFile());
    QVERIFY(store.add(First).done);
    QVERIFY(store.add(Second).done);
    QSignalSpy told(&store, &PracticeStore::told);
    const QByteArray theirs =
        QByteArray::fromStdString(Utf8ByteOrderMark + kestrova::practiceFileHeader() +
                                  "2026/12/17 10:00,1月,1,48,700,55,88800,89500,54.9,55.4,89500,是,0,成交,1,发出\r\n"
                                  "2026/12/17 10:05,2月,1,48,700,55,88800,89500,54.9,55.4,89500,是,0,成交,1,发出\r\n");
    writeAsAnotherProgram(recordFile(), theirs);
    QVERIFY(QTest::qWaitFor([&] { return store.rounds().front().when == "2026/12/17 10:00"; }, 5000));
    QCOMPARE(store.rounds().size(), std::size_t{2});
    QCOMPARE(store.rounds().back().when, std::string("2026/12/17 10:05"));
    QVERIFY(told.isEmpty());
    QCOMPARE(readAll(recordFile()), theirs);
}

// The round's save meets the other version before the watch does: both are kept.
void PracticeStoreTest::aRoundEndingRightAfterAnotherProgramWroteKeepsBoth()
{
    PracticeStore store(recordFile());
    QVERIFY(store.add(First).done);
    writeAsAnotherProgram(recordFile(), fileOf({First, Second}));
    const Outcome saved = store.add(Third);
    QVERIFY(saved.done);
    QVERIFY2(saved.message.contains(QStringLiteral("在程序之外被修改了")), qPrintable(saved.message));
    QCOMPARE(store.rounds(), (std::vector{First, Second, Third}));
    QCOMPARE(PracticeStore(recordFile()).rounds(), (std::vector{First, Second, Third}));
}

// Another program's version of a long record is read and merged off the window's thread:
// the rounds that end meanwhile, every few milliseconds (during the read, during the
// merge), are in the record at once, and none is lost.
void PracticeStoreTest::aRoundEndedWhileALongRecordOfAnotherIsMergedFollowsIt()
{
    std::vector<kestrova::PracticeRound> record;
    record.reserve(50000);
    for (int minute = 0; minute < 50000; ++minute)
        record.push_back(played("1月", QStringLiteral("2026-01-01 %1").arg(minute, 6, 10, QLatin1Char('0')).toUtf8()));
    writeAsAnotherProgram(recordFile(), fileOf(record));
    PracticeStore store(recordFile());
    QCOMPARE(store.rounds().size(), record.size());
    std::vector<kestrova::PracticeRound> all = record;
    const kestrova::PracticeRound theirs = played("2月", "2026-12-17 10:00:00");
    all.push_back(theirs);
    writeAsAnotherProgram(recordFile(), fileOf(all));

    // The watch sees the other version first: the rounds end while it is followed, until
    // its round is in the record.
    QVERIFY2(QTest::qWaitFor([&] { return !store.settled(); }, 10000), "the change was not followed");
    const auto followed = [&] {
        return std::find(store.rounds().begin(), store.rounds().end(), theirs) != store.rounds().end();
    };
    for (int round = 0; round < 3000 && !followed(); ++round) {
        const kestrova::PracticeRound ours = played("3月", QStringLiteral("2026-12-17 11:%1:%2")
                                                               .arg(round / 60, 2, 10, QLatin1Char('0'))
                                                               .arg(round % 60, 2, 10, QLatin1Char('0'))
                                                               .toUtf8());
        QVERIFY(store.add(ours).done);
        QCOMPARE(store.rounds().back(), ours);
        all.push_back(ours);
        QTest::qWait(2);
    }
    QVERIFY2(all.size() > record.size() + 1, "no round ended while the other version was followed");
    QVERIFY(QTest::qWaitFor([&] { return store.settled(); }, 60000));
    QCOMPARE(store.rounds(), all);
    QCOMPARE(PracticeStore(recordFile()).rounds(), all);
}

void PracticeStoreTest::aClearNotSavedYetKeepsTheOtherVersionBeside()
{
    PracticeStore store(recordFile());
    QVERIFY(store.add(First).done);
    writeAsAnotherProgram(recordFile(), fileOf({First, Second}));
    const Outcome cleared = store.clear();
    QVERIFY(cleared.done);
    const QStringList aside = QDir(m_data->path()).entryList({QStringLiteral("practice.csv.outside-*")});
    QCOMPARE(aside.size(), 1);
    QVERIFY2(cleared.message.contains(aside[0]), qPrintable(cleared.message));
    QCOMPARE(readAll(m_data->filePath(aside[0])), fileOf({First, Second}));
    QVERIFY(store.rounds().empty());
    QVERIFY(PracticeStore(recordFile()).rounds().empty());
}

void PracticeStoreTest::aFileRemovedOutsideEmptiesTheRecordUndoably()
{
    PracticeStore store(recordFile());
    QVERIFY(store.add(First).done);
    QVERIFY(store.add(Second).done);
    QSignalSpy told(&store, &PracticeStore::told);
    QVERIFY(QFile::remove(recordFile()));
    QVERIFY(told.wait(5000));
    QVERIFY2(told.at(0).at(0).toString().contains(QStringLiteral("撤销清空练习记录")),
             qPrintable(told.at(0).at(0).toString()));
    QVERIFY(store.rounds().empty());
    QVERIFY(!QFile::exists(recordFile()));
    QVERIFY(store.undoClear().done);
    QCOMPARE(PracticeStore(recordFile()).rounds(), (std::vector{First, Second}));
}

QTEST_GUILESS_MAIN(PracticeStoreTest)
#include "practice_store_test.moc"
