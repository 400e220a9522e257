/*
 * Reads, merges and saves the user's months file. Each command returns a Change: a table to put in
 * use, or none when nothing is to change, with a message and whether it is a warning. Import and
 * paste meet in add, which merges into a copy of the table in use and saves it; store builds its
 * table afresh and saves it the same way. All of them share m_known, the fingerprint of the file
 * as last read or written here, by which lookOutside tells another program's change from the
 * program's own.
 */
#include "ui/my_months/user_months.h"

#include "analysis/month_file.h"
#include "analysis/month_merge.h"
#include "ui/common/spreadsheet_files.h"
#include "ui/common/unicode_forms.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString fromUtf8(const std::string &text) { return QString::fromStdString(text); }

UserMonths::Change warning(const QString &message) { return {std::nullopt, message, true}; }

} // namespace

QString UserMonths::defaultFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

UserMonths::UserMonths(const QString &folder)
    : m_file(QDir(folder).filePath(QStringLiteral("months.csv")), QStringLiteral("月份"))
{
}

// Reads the file and records its fingerprint in m_known in every case, failures included, so the
// same bad file is not reported as a new change at each look. A missing file is a normal result:
// the default table and no problem.
UserMonths::Outside UserMonths::readStored()
{
    Outside outside;
    if (const std::string notRegular = kestrova::notRegularFile(fileSystemPath(filePath())); !notRegular.empty()) {
        m_known = QByteArray::fromStdString(notRegular);
        outside.kind = Outside::Kind::NotRegular;
        outside.problem =
            describeFileProblem(filePath(), fromUtf8(notRegular) + QStringLiteral("，不是普通文件，程序不读也不写它。"
                                                                                  "请把它换成普通文件或移走。"));
        return outside;
    }
    // Links are refused for the program's own file, while importFrom follows them for a file the
    // user picked.
    const MonthsFromFile stored = readMonthsFile(filePath(), kestrova::Links::Refuse);
    m_known = stored.fingerprint;
    if (stored.missing) {
        outside.kind = Outside::Kind::Months;
        return outside;
    }
    if (stored.error.isEmpty()) {
        const kestrova::MonthMerge merge = kestrova::mergeMonths(outside.table, stored.months, toolkitUnicodeForms());
        if (merge.outcome == kestrova::MonthMerge::Outcome::Added) {
            outside.kind = Outside::Kind::Months;
            return outside;
        }
        outside.problem = describeFileProblem(filePath(), fromUtf8(kestrova::refusalText(merge)));
    } else {
        outside.problem = stored.error;
    }
    outside.kind = Outside::Kind::Unusable;
    // A fresh table, so nothing of a refused merge can be passed on.
    outside.table = kestrova::MonthTable();
    return outside;
}

UserMonths::Change UserMonths::load()
{
    const kestrova::MonthTable builtIn;
    const QString notLoaded = QStringLiteral("您的月份没有载入，只显示内置的月份。\n\n");
    Outside stored = readStored();
    if (stored.kind == Outside::Kind::Months)
        return {std::move(stored.table), {}, false};
    if (stored.kind == Outside::Kind::NotRegular)
        return {builtIn, notLoaded + stored.problem, true};
    // Reached for a regular file whose contents cannot be used. keepAsideBeforeNextSave supplies
    // the name shown, so the user knows where the old file will go.
    return {builtIn,
            notLoaded + stored.problem +
                QStringLiteral("\n\n文件保持原样，修改后重新启动程序即可载入。下次保存月份前，它会先另存为：\n%1")
                    .arg(QDir::toNativeSeparators(keepAsideBeforeNextSave())),
            true};
}

UserMonths::Outside UserMonths::lookOutside()
{
    // Saved first because readStored overwrites m_known. An equal fingerprint means no change, and
    // the default Outside is returned; otherwise the new state counts as known from here on.
    const QByteArray known = m_known;
    Outside outside = readStored();
    if (m_known == known)
        return {};
    return outside;
}

UserMonths::MovedAside UserMonths::moveOutsideFileAside()
{
    const QString aside = m_file.unusedNameBeside(QStringLiteral("outside"));
    if (const std::string problem = kestrova::moveReplacing(fileSystemPath(filePath()), fileSystemPath(aside));
        !problem.empty()) {
        return {{},
                describeFileProblem(
                    filePath(),
                    QStringLiteral("无法另存为 %1：%2").arg(QDir::toNativeSeparators(aside), fromUtf8(problem)))};
    }
    // Cleared only after the move succeeded: on failure the file is still there and its
    // fingerprint still holds.
    m_known.clear();
    return {aside, {}};
}

UserMonths::Change UserMonths::importFrom(const QString &path, const kestrova::MonthTable &inUse)
{
    // The three texts are the heading of a refusal, the name of the source, and the answer when
    // nothing is new; add puts them together without knowing where the months came from.
    const Origin file{QStringLiteral("没有导入。\n\n"), describeFileProblem(path, {}),
                      QStringLiteral("文件中的月份都已在表中，没有新的月份。")};
    const MonthsFromFile read = readMonthsFile(path, kestrova::Links::Follow);
    if (!read.error.isEmpty())
        return warning(file.refused + read.error);
    return add(read.months, file, inUse);
}

UserMonths::Change UserMonths::paste(const QString &text, const kestrova::MonthTable &inUse)
{
    const Origin clipboard{QStringLiteral("没有粘贴。\n\n"), QStringLiteral("剪贴板中的月份\n"),
                           QStringLiteral("剪贴板中的月份都已在表中，没有新的月份。")};
    const kestrova::MonthFileReading reading = kestrova::readPastedMonths(text.toStdString(), toolkitUnicodeForms());
    if (reading.error)
        return warning(clipboard.refused + clipboard.named + fromUtf8(reading.error->describe()));
    return add(reading.months, clipboard, inUse);
}

UserMonths::Change UserMonths::add(const std::vector<kestrova::Month> &months, const Origin &origin,
                                   const kestrova::MonthTable &inUse)
{
    // A copy: when the merge or the save fails, the caller's table is untouched.
    kestrova::MonthTable merged = inUse;
    const kestrova::MonthMerge merge = kestrova::mergeMonths(merged, months, toolkitUnicodeForms());
    if (merge.outcome != kestrova::MonthMerge::Outcome::Added)
        return warning(origin.refused + origin.named + fromUtf8(kestrova::refusalText(merge)));
    // Months already in the table are skipped and not counted. Pasting 3 that are all there gives
    // 0: no save, no table and no warning, just the message.
    if (merge.added == 0)
        return {std::nullopt, origin.nothingNew, false};
    Change saved = save(merged);
    // Only a failed save gets the heading; a message that comes with a successful one is passed on
    // as it is.
    if (!saved.table)
        saved.message = origin.refused + saved.message;
    return saved;
}

UserMonths::Change UserMonths::store(const std::vector<kestrova::Month> &userMonths)
{
    // A file holds at least one month: with none left, the built-in months are all there is.
    if (userMonths.empty())
        return removeAll();
    kestrova::MonthTable table;
    const kestrova::MonthMerge merge = kestrova::mergeMonths(table, userMonths, toolkitUnicodeForms());
    if (merge.outcome != kestrova::MonthMerge::Outcome::Added)
        return warning(QStringLiteral("没有保存。\n\n") + fromUtf8(kestrova::refusalText(merge)));
    // The merge skips a month it already holds, so 5 months with one repeated add only 4. Saving
    // then would silently lose a month, hence the refusal.
    if (merge.added != static_cast<int>(userMonths.size()))
        return warning(QStringLiteral("没有保存。\n\n同一个月份出现了两次。"));
    return save(table);
}

// The months replace the file whole (see KeptFile).
UserMonths::Change UserMonths::save(const kestrova::MonthTable &table)
{
    const std::string bytes = kestrova::writeMonthFile(table.userMonths());
    // The old file may have been moved aside even when the write then fails, so keptAside is
    // handled before the result is looked at.
    const KeptFile::Saved saved = m_file.save(bytes);
    if (saved.keptAside)
        m_known.clear(); // there is no file now
    if (!saved.saved)
        return warning(saved.message);
    // Taken from the bytes just written, so the next lookOutside does not mistake this save for
    // another program's.
    m_known = fingerprintOf(bytes);
    return {table, saved.message, saved.warning};
}

UserMonths::Change UserMonths::removeAll()
{
    // With no file there is nothing to move, and the call still succeeds. Otherwise the file goes
    // to the backup path instead of being deleted, and a failed move leaves m_known as it was.
    if (kestrova::pathExists(fileSystemPath(filePath()))) {
        const std::string problem = kestrova::moveReplacing(fileSystemPath(filePath()), fileSystemPath(backupPath()));
        if (!problem.empty()) {
            return warning(describeFileProblem(
                filePath(),
                QStringLiteral("无法移为 %1：%2").arg(QDir::toNativeSeparators(backupPath()), fromUtf8(problem))));
        }
    }
    m_known.clear();
    return {kestrova::MonthTable(), {}, false};
}
