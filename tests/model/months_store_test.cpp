// The months' owner without a window: every command stored in the file and undoable, and
// a file another program changed settled by the answer the owner hands in.
#include "another_program.h"
#include "child_process.h"
#include "formats/month_file.h"
#include "model/months_history.h"
#include "model/months_store.h"
#include "model/spreadsheet_files.h"
#include "month_file_bytes.h"
#include "month_fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

const kestrova::Month November = januaryRaisedBy("2026年11月", 100);
const kestrova::Month December = januaryRaisedBy("2026年12月", 200);
const kestrova::Month January = januaryRaisedBy("2027年1月", 300);

std::vector<std::string> headersOf(const std::vector<kestrova::Month> &months)
{
    std::vector<std::string> headers;
    headers.reserve(months.size());
    for (const kestrova::Month &month : months)
        headers.push_back(month.header);
    return headers;
}

} // namespace

class MonthsStoreTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void eachCommandIsStoredAndNamedForUndo();
    void anEditedMonthIsFoundWhereAnotherWriterMovedIt();
    void aMonthWhoseHeaderAnotherWriterAddedMeanwhileIsNotSaved();
    void aChangeMadeOutsideUnderAChangeOfOursIsDecidedByTheOwner_data();
    void aChangeMadeOutsideUnderAChangeOfOursIsDecidedByTheOwner();
    void aGoodFileAfterADamagedOneIsNeverSetAside();
    void aWriteTheOwnerForbidsChangesNothing();
    void whatASaveCutShortLeftIsClearedAtTheStart();
    void aFolderThatCannotBeReadStopsASaveAtOnceAndDamagesNothing();

private:
    QString monthsFile() const { return m_data->filePath(QStringLiteral("months.csv")); }
    std::vector<std::string> storedHeaders() const;
    void writeAsAnotherProgram(const QByteArray &bytes) const;
    // A store on the test's folder whose owner answers `load` when asked.
    std::unique_ptr<MonthsStore> storeAnswering(bool load);

    std::unique_ptr<QTemporaryDir> m_data;
    QStringList m_questions;
};

void MonthsStoreTest::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    m_questions.clear();
}

std::vector<std::string> MonthsStoreTest::storedHeaders() const
{
    QFile file(monthsFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return headersOf(kestrova::readMonthFile(file.readAll().toStdString()).months);
}

void MonthsStoreTest::writeAsAnotherProgram(const QByteArray &bytes) const
{
    ::writeAsAnotherProgram(monthsFile(), bytes);
}

std::unique_ptr<MonthsStore> MonthsStoreTest::storeAnswering(bool load)
{
    return std::make_unique<MonthsStore>(monthsFile(), MonthsStore::Decisions{[this, load](const QString &question) {
                                             m_questions << question;
                                             return load;
                                         }});
}

void MonthsStoreTest::eachCommandIsStoredAndNamedForUndo()
{
    const auto store = storeAnswering(false);
    QSignalSpy changes(store.get(), &MonthsStore::monthsChanged);
    struct Step {
        const char *name;
        std::function<Outcome()> command;
        std::vector<std::string> after;
        QString undoText;
    };
    const std::vector<Step> steps = {
        {"add", [&] { return store->add(November); }, {"2026年11月"}, QStringLiteral("新建月份“2026年11月”")},
        {"add another",
         [&] { return store->add(December); },
         {"2026年11月", "2026年12月"},
         QStringLiteral("新建月份“2026年12月”")},
        {"move up",
         [&] { return store->move(December, -1); },
         {"2026年12月", "2026年11月"},
         QStringLiteral("上移月份“2026年12月”")},
        {"replace",
         [&] { return store->replace(November, January); },
         {"2026年12月", "2027年1月"},
         QStringLiteral("编辑月份“2027年1月”")},
        {"remove", [&] { return store->remove(December); }, {"2027年1月"}, QStringLiteral("删除月份“2026年12月”")},
    };
    std::vector<std::vector<std::string>> before = {{}};
    for (const Step &step : steps) {
        const Outcome outcome = step.command();
        QVERIFY2(outcome.done && outcome.message.isEmpty(), step.name);
        QCOMPARE(storedHeaders(), step.after);
        QCOMPARE(headersOf(store->table().userMonths()), step.after);
        QCOMPARE(store->history().undoText(), step.undoText);
        before.push_back(step.after);
    }
    QCOMPARE(changes.size(), static_cast<qsizetype>(steps.size()));

    // A move past the end, and a month no longer there, change nothing and take no step.
    QVERIFY(!store->move(January, 1).done);
    QVERIFY(!store->remove(November).done);
    QCOMPARE(store->history().undoText(), steps.back().undoText);

    for (auto step = before.rbegin() + 1; step != before.rend(); ++step) {
        store->undo();
        QCOMPARE(storedHeaders(), *step);
    }
    QVERIFY(!store->history().canUndo());
    store->redo();
    QCOMPARE(storedHeaders(), before[1]);
    // A new step drops the steps undone.
    QVERIFY(store->add(January).done);
    QVERIFY(!store->history().canRedo());
}

void MonthsStoreTest::anEditedMonthIsFoundWhereAnotherWriterMovedIt()
{
    const auto store = storeAnswering(false);
    QVERIFY(store->add(November).done);
    QVERIFY(store->add(December).done);
    QSignalSpy followed(store.get(), &MonthsStore::monthsChanged);
    writeAsAnotherProgram(fileOf({December, November}));
    QVERIFY(followed.wait(5000));
    QCOMPARE(headersOf(store->table().userMonths()), (std::vector<std::string>{"2026年12月", "2026年11月"}));

    QVERIFY(store->replace(November, January).done);
    QCOMPARE(storedHeaders(), (std::vector<std::string>{"2026年12月", "2027年1月"}));
    QVERIFY(m_questions.isEmpty());
}

// A month typed in the editor while another program added one of its header: the store
// refuses it, saying it was not saved and why, and keeps the other's.
void MonthsStoreTest::aMonthWhoseHeaderAnotherWriterAddedMeanwhileIsNotSaved()
{
    const auto store = storeAnswering(false);
    QVERIFY(store->add(November).done);
    QSignalSpy followed(store.get(), &MonthsStore::monthsChanged);
    writeAsAnotherProgram(fileOf({November, December}));
    QVERIFY(followed.wait(5000));

    const Outcome typed = store->add(januaryRaisedBy("2026年12月", 500));
    QVERIFY(!typed.done);
    QCOMPARE(typed.message, QStringLiteral("没有保存。\n\n月份“2026年12月”已在表中，但数据不同。"));
    QCOMPARE(storedHeaders(), (std::vector<std::string>{"2026年11月", "2026年12月"}));
    QCOMPARE(store->table().userMonths().back().cells, December.cells);
}

void MonthsStoreTest::aChangeMadeOutsideUnderAChangeOfOursIsDecidedByTheOwner_data()
{
    QTest::addColumn<bool>("load");
    QTest::addColumn<std::vector<std::string>>("stored");
    QTest::addColumn<int>("setAside");
    QTest::newRow("the file's months") << true << std::vector<std::string>{"2026年12月"} << 0;
    QTest::newRow("ours, the file set aside") << false << std::vector<std::string>{"2026年11月", "2027年1月"} << 1;
}

void MonthsStoreTest::aChangeMadeOutsideUnderAChangeOfOursIsDecidedByTheOwner()
{
    QFETCH(bool, load);
    QFETCH(std::vector<std::string>, stored);
    QFETCH(int, setAside);
    const auto store = storeAnswering(load);
    QVERIFY(store->add(November).done);
    // Written just before a change of ours, which meets it before the watch does.
    writeAsAnotherProgram(fileOf({December}));
    const Outcome outcome = store->add(January);

    QCOMPARE(m_questions.size(), 1);
    QVERIFY2(m_questions[0].contains(QStringLiteral("在程序之外被修改了")), qPrintable(m_questions[0]));
    QCOMPARE(outcome.done, !load);
    QCOMPARE(storedHeaders(), stored);
    QCOMPARE(headersOf(store->table().userMonths()), stored);
    const QStringList aside = QDir(m_data->path()).entryList({QStringLiteral("months.csv.outside-*")});
    QCOMPARE(aside.size(), setAside);
    QVERIFY2(outcome.message.contains(load ? QStringLiteral("已载入文件中的月份") : aside.value(0)),
             qPrintable(outcome.message));
    QCOMPARE(store->history().undoText(),
             load ? QStringLiteral("载入外部修改的月份") : QStringLiteral("新建月份“2027年1月”"));
}

// Another program writes a file that cannot be loaded, then mends it: the damaged state ends
// with the good file, and the next save keeps it as the backup like any other.
void MonthsStoreTest::aGoodFileAfterADamagedOneIsNeverSetAside()
{
    const auto store = storeAnswering(false);
    QVERIFY(store->add(November).done);
    QSignalSpy told(store.get(), &MonthsStore::told);
    writeAsAnotherProgram("not months at all\n");
    QVERIFY(told.wait(5000));
    QVERIFY2(told.front().front().toString().contains(QStringLiteral("另存为")), "the damaged file is to be set aside");
    writeAsAnotherProgram(fileOf({December}));
    QVERIFY(told.wait(5000));
    QCOMPARE(headersOf(store->table().userMonths()), std::vector<std::string>{"2026年12月"});

    const Outcome saved = store->add(January);
    QVERIFY(saved.done);
    QVERIFY2(saved.message.isEmpty(), qPrintable(saved.message));
    QCOMPARE(QDir(m_data->path()).entryList({QStringLiteral("months.csv.damaged-*")}), QStringList());
    QFile backup(monthsFile() + QStringLiteral(".bak"));
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), fileOf({December}));
}

// While the data folder is another copy's (its lock taken over), nothing is written or moved.
void MonthsStoreTest::aWriteTheOwnerForbidsChangesNothing()
{
    const QString forbidden = QStringLiteral("另一个副本正在使用这个数据文件夹");
    bool forbid = false;
    MonthsStore store(monthsFile(), {[](const QString &) { return false; }},
                      [&] { return forbid ? forbidden : QString(); });
    QVERIFY(store.add(November).done);
    forbid = true;
    for (const Outcome &outcome : {store.add(December), store.removeAll()}) {
        QVERIFY(!outcome.done);
        QCOMPARE(outcome.message, forbidden);
    }
    QCOMPARE(storedHeaders(), std::vector<std::string>{"2026年11月"});
    QCOMPARE(headersOf(store.table().userMonths()), std::vector<std::string>{"2026年11月"});
    QCOMPARE(store.history().undoText(), QStringLiteral("新建月份“2026年11月”"));
}

// A copy of the program ended in the middle of a save (kill -9) leaves its temporary files;
// the next start clears them, and nothing else: the old contents on their way to the backup
// become the backup.
void MonthsStoreTest::whatASaveCutShortLeftIsClearedAtTheStart()
{
    const QStringList leftovers = {QStringLiteral("months.csv.saving-123"), QStringLiteral("months.csv.bak.saving-9")};
    const QStringList others = {QStringLiteral("months.csv.saving-mine"), QStringLiteral("other.csv.saving-1"),
                                QStringLiteral("months.csv.outside-20261217-101010")};
    for (const QString &name : leftovers + others) {
        QFile file(m_data->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const auto store = storeAnswering(false);
    QStringList left = QDir(m_data->path()).entryList(QDir::Files);
    QStringList expected = others + QStringList{QStringLiteral("months.csv.bak")};
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
}

// A data folder made unreadable while the program runs (chmod 000): a save is refused at
// once saying why, and once the folder is readable again the good file is saved over as
// usual, never set aside as a damaged one. As an ordinary user: root reads any folder.
void MonthsStoreTest::aFolderThatCannotBeReadStopsASaveAtOnceAndDamagesNothing()
{
#ifdef Q_OS_WIN
    QSKIP("the folder's permissions are a POSIX test");
#else
    const std::string said = inChildWithoutPrivileges([]() -> std::string {
        alarm(30); // a save that never ends fails the test instead of hanging it
        char folderName[] = "/tmp/kestrova-unreadable-XXXXXX";
        if (!mkdtemp(folderName))
            return "no folder";
        const QString folder = QString::fromLocal8Bit(folderName);
        const QString file = QDir(folder).filePath(QStringLiteral("months.csv"));
        std::string result;
        {
            MonthsStore store(file, {[](const QString &) { return false; }});
            QStringList told;
            connect(&store, &MonthsStore::told, [&](const QString &message) { told << message; });
            if (!store.add(November).done)
                return "the first save failed";
            ::chmod(folderName, 0);
            QElapsedTimer timer;
            timer.start();
            const Outcome refused = store.add(December);
            QTest::qWait(300); // whatever the watcher saw is followed meanwhile
            if (refused.done || !refused.message.contains(QStringLiteral("没有权限")))
                result += "refused: " + refused.message.toStdString() + "\n";
            if (timer.elapsed() > 3000) // not waited on: ten times the wait above at most
                result += "took " + std::to_string(timer.elapsed()) + " ms\n";
            ::chmod(folderName, 0700);
            const Outcome saved = store.add(January);
            if (!saved.done || !saved.message.isEmpty())
                result += "saved: " + saved.message.toStdString() + "\n";
            for (const QString &message : told) {
                if (message.contains(QStringLiteral("另存为")))
                    result += "told: " + message.toStdString() + "\n";
            }
            if (!QDir(folder).entryList({QStringLiteral("months.csv.damaged-*")}).isEmpty())
                result += "a damaged copy was made\n";
        }
        QDir(folder).removeRecursively();
        return result.empty() ? "ok" : result;
    });
    QCOMPARE(QString::fromStdString(said), QStringLiteral("ok"));
#endif
}

QTEST_GUILESS_MAIN(MonthsStoreTest)
#include "months_store_test.moc"
