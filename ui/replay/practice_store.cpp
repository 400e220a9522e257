/*
 * Holds the practice rounds in memory and mirrors them to practice.csv. The file is read once, in
 * the constructor; after that each change alters the vector, emits roundsChanged and writes the
 * whole record again, so listeners see the change even when saving fails and the caller gets the
 * message.
 */
#include "ui/replay/practice_store.h"

#include "ui/common/spreadsheet_files.h"
#include "ui/common/text_encoding.h"

#include <QDir>

namespace {

// Ten thousand rounds take about 1 MB.
constexpr std::size_t MaxPracticeFileBytes = std::size_t{64} * 1024 * 1024;

} // namespace

PracticeStore::PracticeStore(const QString &folder, QObject *parent)
    : QObject(parent), m_file(QDir(folder).filePath(QStringLiteral("practice.csv")), QStringLiteral("练习记录"))
{
    kestrova::FileRead file =
        kestrova::readRegularFile(fileSystemPath(filePath()), MaxPracticeFileBytes, kestrova::Links::Refuse);
    QString problem;
    if (file.outcome == kestrova::FileRead::Outcome::TooLarge)
        problem = QStringLiteral("文件大于 64 MB，不是练习记录");
    else if (file.outcome == kestrova::FileRead::Outcome::Failed)
        problem = QStringLiteral("无法读取：%1").arg(QString::fromStdString(file.problem));
    if (file.outcome == kestrova::FileRead::Outcome::Read) {
        const DecodedText text = decodeSpreadsheetText(std::move(file.bytes));
        kestrova::PracticeFileReading reading;
        if (text.utf8)
            reading = kestrova::readPracticeFile(*text.utf8);
        // Rounds are taken over only when the whole file was decoded and read without a problem,
        // never in part.
        problem = text.utf8 ? QString::fromStdString(reading.problem) : text.problem;
        if (problem.isEmpty())
            m_rounds = std::move(reading.rounds);
    }
    if (!problem.isEmpty()) {
        m_startupProblem = describeFileProblem(filePath(), problem) +
                           QStringLiteral("\n\n练习记录从空白开始；原来的文件保留为：\n%1")
                               .arg(QDir::toNativeSeparators(m_file.keepAsideBeforeNextSave()));
    }
}

QString PracticeStore::add(kestrova::PracticeRound round)
{
    m_rounds.push_back(std::move(round));
    emit roundsChanged();
    return save();
}

QString PracticeStore::clear()
{
    // This replaces what an earlier clear kept, so only the latest one can be undone.
    m_cleared = std::exchange(m_rounds, {});
    emit roundsChanged();
    return save();
}

QString PracticeStore::undoClear()
{
    // The old rounds go in front: with 1 and 2 cleared and 3 played since, the record becomes 1,
    // 2, 3.
    m_rounds.insert(m_rounds.begin(), m_cleared.begin(), m_cleared.end());
    m_cleared.clear();
    emit roundsChanged();
    return save();
}

QString PracticeStore::save()
{
    const KeptFile::Saved saved = m_file.save("\xEF\xBB\xBF" + kestrova::writePracticeFile(m_rounds));
    return saved.message;
}
