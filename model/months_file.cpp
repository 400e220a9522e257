/*
 * Turns the stored file into a month table, and turns imports, pastes and edits into checked
 * proposals that touch no file until store() writes them. load() and lookOutside() both read
 * through readStored(), which puts a fingerprint of what it found in m_known. A change by another
 * program shows as a difference between the old fingerprint and the new one. Writes and moves done
 * here update m_known too, or the program would take its own work for somebody else's.
 */
#include "model/months_file.h"

#include "formats/month_file.h"
#include "formats/month_merge.h"
#include "model/unicode_forms.h"

#include <QDir>

namespace {

QString fromUtf8(const std::string &text) { return QString::fromStdString(text); }

MonthsFile::Loaded loaded(kestrova::MonthTable table, const Outcome &said = Outcome::success())
{
    return {said, std::move(table)};
}

} // namespace

MonthsFile::MonthsFile(const QString &filePath, KeptFile::WriteCheck mayWrite)
    : m_file(filePath, QStringLiteral("月份"), MaxMonthFileBytes, QStringLiteral("文件大于 1 MB，不是月份表格"),
             std::move(mayWrite))
{
}

// Each way out has already updated m_known, failures included, so the same damaged file is
// reported as a change once and not at each look.
MonthsFile::Outside MonthsFile::readStored()
{
    Outside outside;
    if (const QString notRegular = m_file.notRegular(); !notRegular.isEmpty()) {
        // There are no contents to fingerprint, so the description stands in for one: the same
        // folder seen again is no change, while a link in its place is.
        m_known = notRegular.toUtf8();
        outside.kind = Outside::Kind::NotRegular;
        outside.problem =
            describeFileProblem(filePath(), notRegular + QStringLiteral("，不是普通文件，程序不读也不写它。"
                                                                        "请把它换成普通文件或移走。"));
        return outside;
    }
    const SpreadsheetText text = m_file.read();
    m_known = text.fingerprint;
    // The table is still as constructed, with the built-in months alone, so a missing file reads
    // as a valid file without user months.
    if (text.state == SpreadsheetText::State::Missing) {
        m_file.forgetKeepingAside();
        outside.kind = Outside::Kind::Months;
        return outside;
    }
    // A file that could not be read is not a damaged one: it is never set aside for it.
    if (text.state == SpreadsheetText::State::Unreadable) {
        outside.kind = Outside::Kind::Unreadable;
        outside.problem = text.problem;
        return outside;
    }
    // Assumed for all returns below until the merge succeeds: the file was reached, but its
    // contents are of no use.
    outside.kind = Outside::Kind::Unusable;
    if (text.state != SpreadsheetText::State::Read) {
        outside.problem = text.problem;
        return outside;
    }
    const kestrova::MonthFileReading reading = kestrova::readMonthFile(text.utf8, toolkitUnicodeForms());
    if (reading.error) {
        outside.problem = describeFileProblem(filePath(), fromUtf8(reading.error->describe()));
        return outside;
    }
    // Months that read well one by one can still be refused when joined with the built-in ones.
    const kestrova::MonthMerge merge = kestrova::mergeMonths(outside.table, reading.months, toolkitUnicodeForms());
    if (merge.outcome == kestrova::MonthMerge::Outcome::Added) {
        m_file.forgetKeepingAside();
        outside.kind = Outside::Kind::Months;
        return outside;
    }
    outside.problem = describeFileProblem(filePath(), fromUtf8(kestrova::refusalText(merge)));
    // Whatever the refused merge did to the table, an unusable file comes with the built-in months
    // alone.
    outside.table = kestrova::MonthTable();
    return outside;
}

MonthsFile::Loaded MonthsFile::load()
{
    // Belongs at the start, before a save can be under way: later it could take that save's own
    // temporary file for a leftover.
    m_file.removeLeftoverSaves();
    const QString notLoaded = QStringLiteral("您的月份没有载入，只显示内置的月份。\n\n");
    Outside stored = readStored();
    if (stored.kind == Outside::Kind::Months)
        return loaded(std::move(stored.table));
    if (stored.kind == Outside::Kind::NotRegular)
        return loaded(kestrova::MonthTable(), Outcome::success(notLoaded + stored.problem, true));
    if (stored.kind == Outside::Kind::Unreadable) {
        return loaded(kestrova::MonthTable(),
                      Outcome::success(notLoaded + stored.problem +
                                           QStringLiteral("\n\n文件保持原样，能够读取后重新启动程序即可载入。"),
                                       true));
    }
    // Building this message has an effect: keepAsideBeforeNextSave() is what makes the next save
    // move the file away instead of replacing it. The two cases above do not call it, since their
    // files are not known to be damaged.
    return loaded(
        kestrova::MonthTable(),
        Outcome::success(
            notLoaded + stored.problem +
                QStringLiteral("\n\n文件保持原样，修改后重新启动程序即可载入。下次保存月份前，它会先另存为：\n%1")
                    .arg(QDir::toNativeSeparators(keepAsideBeforeNextSave())),
            true));
}

// The old fingerprint is copied first because readStored() overwrites it. A second call without a
// new change returns None, so the caller has to act on the first result.
MonthsFile::Outside MonthsFile::lookOutside()
{
    const QByteArray known = m_known;
    Outside outside = readStored();
    if (m_known == known)
        return {};
    return outside;
}

Outcome MonthsFile::moveOutsideFileAside()
{
    Outcome moved = m_file.moveAside(QStringLiteral("outside"));
    // An empty fingerprint means no file, which is what the next store() must expect to find.
    if (moved.done)
        m_known.clear();
    return moved;
}

MonthsFile::Proposed MonthsFile::importFrom(const QString &path, const kestrova::MonthTable &inUse)
{
    const Origin file{QStringLiteral("没有导入。\n\n"), describeFileProblem(path, {}),
                      QStringLiteral("文件中的月份都已在表中，没有新的月份。")};
    // Links are followed here, unlike for the stored file: this file is read and not written.
    const MonthsFromFile read = readMonthsFile(path, kestrova::Links::Follow);
    if (!read.error.isEmpty())
        return Outcome::failure(file.refused + read.error);
    return add(read.months, file, inUse);
}

MonthsFile::Proposed MonthsFile::paste(const QString &text, const kestrova::MonthTable &inUse)
{
    const Origin clipboard{QStringLiteral("没有粘贴。\n\n"), QStringLiteral("剪贴板中的月份\n"),
                           QStringLiteral("剪贴板中的月份都已在表中，没有新的月份。")};
    const kestrova::MonthFileReading reading = kestrova::readPastedMonths(text.toStdString(), toolkitUnicodeForms());
    if (reading.error)
        return Outcome::failure(clipboard.refused + clipboard.named + fromUtf8(reading.error->describe()));
    return add(reading.months, clipboard, inUse);
}

MonthsFile::Proposed MonthsFile::add(const std::vector<kestrova::Month> &months, const Origin &origin,
                                     const kestrova::MonthTable &inUse)
{
    // Merged into a copy, so a refusal leaves the months in use as they were.
    kestrova::MonthTable merged = inUse;
    const kestrova::MonthMerge merge = kestrova::mergeMonths(merged, months, toolkitUnicodeForms());
    if (merge.outcome != kestrova::MonthMerge::Outcome::Added)
        return Outcome::failure(origin.refused + origin.named + fromUtf8(kestrova::refusalText(merge)));
    // The merge also reports Added when it had nothing to add: three pasted months that are all in
    // use give added == 0, and one new among them gives a proposal.
    if (merge.added == 0)
        return Outcome::nothingDone(origin.nothingNew);
    return Proposal{std::move(merged), origin.refused};
}

// Starts from the built-in months and not from those in use; otherwise a month removed from the
// list would still be in the table.
MonthsFile::Proposed MonthsFile::checked(const std::vector<kestrova::Month> &userMonths)
{
    kestrova::MonthTable table;
    // A file holds at least one month: with none left, the built-in months are all there is.
    if (userMonths.empty())
        return Proposal{std::move(table), {}};
    const kestrova::MonthMerge merge = kestrova::mergeMonths(table, userMonths, toolkitUnicodeForms());
    if (merge.outcome != kestrova::MonthMerge::Outcome::Added)
        return Outcome::failure(QStringLiteral("没有保存。\n\n") + fromUtf8(kestrova::refusalText(merge, {})));
    // The merge skips repeats without refusing them, so the count reveals them: five months given
    // and four added means one was there already.
    if (merge.added != static_cast<int>(userMonths.size()))
        return Outcome::failure(QStringLiteral("没有保存。\n\n同一个月份出现了两次。"));
    return Proposal{std::move(table), {}};
}

// The months replace the file whole (see KeptFile).
KeptFile::Saved MonthsFile::store(const kestrova::MonthTable &table)
{
    // Without user months no file is written, and the old one lives on as the backup.
    if (table.userMonths().empty()) {
        const Outcome moved = m_file.moveToBackup();
        if (moved.done)
            m_known.clear();
        return {moved};
    }
    const std::string bytes = kestrova::writeMonthFile(table.userMonths());
    KeptFile::Saved saved = m_file.save(bytes, seenAs(m_known));
    // Computed from the bytes written and not by reading the file again, which could take another
    // program's later write for this one. After a failure with the file still there, the old
    // fingerprint stays.
    if (saved.done)
        m_known = fingerprintOf(bytes);
    else if (!m_file.exists())
        m_known.clear(); // the file that could not be loaded was moved aside: there is none now
    return saved;
}
