#include "model/months_store.h"

#include "model/months_history.h"
#include "model/spreadsheet_files.h"

#include <QDir>

#include <algorithm>

namespace {

bool sameUserMonths(const kestrova::MonthTable &one, const kestrova::MonthTable &other)
{
    const std::vector<kestrova::Month> mine = one.userMonths();
    const std::vector<kestrova::Month> theirs = other.userMonths();
    return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                      [](const kestrova::Month &a, const kestrova::Month &b) { return a.sameRecordAs(b); });
}

QString unusableOutsideText(const QString &problem, const QString &keptAs)
{
    return QStringLiteral("月份文件在程序之外被修改了，但无法载入，程序保留现有的月份。\n\n%1\n\n"
                          "下次保存月份前，它会先另存为：\n%2")
        .arg(problem, QDir::toNativeSeparators(keptAs));
}

// A step's name that says which month: 删除月份“3月”.
QString named(const char *what, const kestrova::Month &month)
{
    return QStringLiteral("%1“%2”").arg(QString::fromUtf8(what), QString::fromStdString(month.header));
}

// Where `month` is among `months`, by its record; the end when it is not there.
std::vector<kestrova::Month>::iterator find(std::vector<kestrova::Month> &months, const kestrova::Month &month)
{
    return std::find_if(months.begin(), months.end(),
                        [&](const kestrova::Month &candidate) { return candidate.sameRecordAs(month); });
}

} // namespace

MonthsStore::MonthsStore(const QString &filePath, Decisions decisions, KeptFile::WriteCheck mayWrite, QObject *parent)
    : QObject(parent), m_files(filePath, std::move(mayWrite)), m_decisions(std::move(decisions)),
      m_history(new MonthsHistory(
          [this](const MonthsHistory::Months &months) {
              const Outcome outcome = run({}, [&] { return m_files.store(months); });
              if (!outcome.message.isEmpty())
                  emit told(outcome.message, outcome.warning);
              return outcome.done;
          },
          this)),
      m_watch(m_files.filePath(), [this] { followOutsideChange(); })
{
    UserMonths::Change loaded = m_files.load();
    m_startupProblem = loaded.message;
    m_table = std::move(*loaded.table);
    m_watch.watchAgain();
}

MonthsStore::~MonthsStore() = default;

Outcome MonthsStore::importFrom(const QString &path)
{
    return run(QStringLiteral("导入月份"), [&] { return m_files.importFrom(path, m_table); });
}

Outcome MonthsStore::paste(const QString &text)
{
    return run(QStringLiteral("粘贴月份"), [&] { return m_files.paste(text, m_table); });
}

Outcome MonthsStore::removeAll()
{
    return run(QStringLiteral("移除导入的月份"), [&] { return m_files.removeAll(); });
}

Outcome MonthsStore::add(kestrova::Month month)
{
    return edit(named("新建月份", month), [&](std::vector<kestrova::Month> &months) {
        months.push_back(std::move(month));
        return true;
    });
}

Outcome MonthsStore::replace(const kestrova::Month &opened, kestrova::Month edited)
{
    if (edited.sameRecordAs(opened))
        return Outcome::nothingDone();
    return edit(named("编辑月份", edited), [&](std::vector<kestrova::Month> &months) {
        if (const auto at = find(months, opened); at != months.end())
            *at = std::move(edited);
        else
            months.push_back(std::move(edited));
        return true;
    });
}

Outcome MonthsStore::remove(const kestrova::Month &month)
{
    return edit(named("删除月份", month), [&](std::vector<kestrova::Month> &months) {
        const auto at = find(months, month);
        if (at == months.end())
            return false;
        months.erase(at);
        return true;
    });
}

Outcome MonthsStore::move(const kestrova::Month &month, int by)
{
    return edit(named(by < 0 ? "上移月份" : "下移月份", month), [&](std::vector<kestrova::Month> &months) {
        const auto at = find(months, month);
        const auto from = at - months.begin();
        const auto to = from + by;
        if (at == months.end() || to < 0 || to >= static_cast<std::ptrdiff_t>(months.size()))
            return false;
        std::swap(months[static_cast<std::size_t>(from)], months[static_cast<std::size_t>(to)]);
        return true;
    });
}

Outcome MonthsStore::edit(const QString &text, const Edit &change)
{
    return run(text, [&] {
        std::vector<kestrova::Month> months = m_table.userMonths();
        if (!change(months))
            return UserMonths::Change{Outcome::nothingDone(), std::nullopt};
        return m_files.store(months);
    });
}

Outcome MonthsStore::run(const QString &text, const Command &command)
{
    // A file another program writes while the change is being saved is settled as one
    // written before, and the change saved again; a few times at most.
    constexpr int MostAttempts = 3;
    QString said;
    UserMonths::Change change;
    for (int attempt = 1;; ++attempt) {
        QString settled;
        const bool goOn = settleOutsideChange(settled);
        said = joinedMessages(said, settled);
        if (!goOn)
            return Outcome::failure(said);
        change = command();
        if (!change.changedOutside || attempt == MostAttempts)
            break;
    }
    Outcome outcome{change.done, joinedMessages(said, change.message), change.warning};
    if (change.table) {
        if (!text.isEmpty())
            m_history->record(text, m_table.userMonths(), change.table->userMonths());
        m_table = std::move(*change.table);
        emit monthsChanged(m_table);
    }
    m_watch.watchAgain();
    return outcome;
}

bool MonthsStore::settleOutsideChange(QString &said)
{
    UserMonths::Outside outside = m_files.lookOutside();
    // What is not a regular file, or cannot be read, is left alone; the save meets the
    // problem and says so.
    if (outside.kind == UserMonths::Outside::Kind::None || outside.kind == UserMonths::Outside::Kind::NotRegular ||
        outside.kind == UserMonths::Outside::Kind::Unreadable)
        return true;
    if (outside.kind == UserMonths::Outside::Kind::Unusable) {
        said = unusableOutsideText(outside.problem, m_files.keepAsideBeforeNextSave());
        return true;
    }
    // A file removed, or holding the months in use, has nothing of its own to lose.
    if (sameUserMonths(outside.table, m_table) || outside.table.userMonths().empty())
        return true;
    const QString question =
        describeFileProblem(filePath(), QStringLiteral("在程序之外被修改了，其中的月份与程序中的不同。")) +
        QStringLiteral("\n\n载入文件中的月份吗？\n\n是：载入文件中的月份，这次修改不保存。\n"
                       "否：保留程序中的月份并保存这次修改，文件先另存为 months.csv.outside-<时间>。");
    if (m_decisions.loadOutsideMonths(question)) {
        useAsStep(QStringLiteral("载入外部修改的月份"), std::move(outside.table));
        said = QStringLiteral("已载入文件中的月份，这次修改没有保存。");
        return false;
    }
    const Outcome aside = m_files.moveOutsideFileAside();
    said = aside.done ? aside.message : QStringLiteral("没有保存。\n\n") + aside.message;
    return aside.done;
}

void MonthsStore::followOutsideChange()
{
    if (m_files.writing() || m_decisions.changeUnderWay()) {
        m_watch.lookLater();
        return;
    }
    UserMonths::Outside outside = m_files.lookOutside();
    m_watch.watchAgain();
    if (outside.kind == UserMonths::Outside::Kind::None)
        return;
    if (outside.kind == UserMonths::Outside::Kind::NotRegular ||
        outside.kind == UserMonths::Outside::Kind::Unreadable) {
        emit told(outside.problem, true);
        return;
    }
    if (outside.kind == UserMonths::Outside::Kind::Unusable) {
        emit told(unusableOutsideText(outside.problem, m_files.keepAsideBeforeNextSave()), true);
        return;
    }
    if (sameUserMonths(outside.table, m_table))
        return;
    const bool removed = outside.table.userMonths().empty();
    useAsStep(removed ? QStringLiteral("移走月份文件") : QStringLiteral("载入外部修改的月份"),
              std::move(outside.table));
    emit told(describeFileProblem(filePath(), removed
                                                  ? QStringLiteral("在程序之外被移走或删除了，现在只显示内置的月份。"
                                                                   "要找回您的月份，请用“撤销”。")
                                                  : QStringLiteral("在程序之外被修改了，已载入文件中的月份。"
                                                                   "要回到之前的月份，请用“撤销”。")),
              false);
}

void MonthsStore::useAsStep(const QString &text, kestrova::MonthTable table)
{
    m_history->record(text, m_table.userMonths(), table.userMonths());
    m_table = std::move(table);
    emit monthsChanged(m_table);
}
