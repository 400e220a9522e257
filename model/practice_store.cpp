#include "model/practice_store.h"

#include <QDir>

namespace {

// Ten thousand rounds take about 1 MB.
constexpr std::size_t MaxPracticeFileBytes = std::size_t{64} * 1024 * 1024;

} // namespace

PracticeStore::PracticeStore(const QString &filePath, KeptFile::WriteCheck mayWrite, QObject *parent)
    : QObject(parent), m_file(filePath, QStringLiteral("练习记录"), MaxPracticeFileBytes,
                              QStringLiteral("文件大于 64 MB，不是练习记录"), std::move(mayWrite))
{
    m_file.removeLeftoverSaves();
    const SpreadsheetText text = m_file.read();
    QString problem;
    if (text.state == SpreadsheetText::State::Read) {
        kestrova::PracticeFileReading reading = kestrova::readPracticeFile(text.utf8);
        if (reading.problem.empty())
            m_rounds = std::move(reading.rounds);
        else
            problem = describeFileProblem(filePath, QString::fromStdString(reading.problem));
    } else if (text.state == SpreadsheetText::State::Unreadable) {
        // Not a damaged file: it stays where it is.
        m_startupProblem = text.problem + QStringLiteral("\n\n练习记录从空白开始；文件保持原样。");
    } else if (text.state != SpreadsheetText::State::Missing) {
        problem = text.problem;
    }
    if (!problem.isEmpty()) {
        m_startupProblem = problem + QStringLiteral("\n\n练习记录从空白开始；原来的文件保留为：\n%1")
                                         .arg(QDir::toNativeSeparators(m_file.keepAsideBeforeNextSave()));
    }
}

Outcome PracticeStore::add(kestrova::PracticeRound round)
{
    m_rounds.push_back(std::move(round));
    emit roundsChanged();
    return save();
}

Outcome PracticeStore::clear()
{
    m_cleared = std::exchange(m_rounds, {});
    emit roundsChanged();
    return save();
}

Outcome PracticeStore::undoClear()
{
    m_rounds.insert(m_rounds.begin(), m_cleared.begin(), m_cleared.end());
    m_cleared.clear();
    emit roundsChanged();
    return save();
}

Outcome PracticeStore::save()
{
    // A round that ends while the record is being written (the session's timers run
    // meanwhile) is written by that save, once more when its first write is done; what
    // that comes to is said by the save under way.
    if (m_file.writing()) {
        m_saveAgain = true;
        return Outcome::success();
    }
    Outcome saved;
    do {
        m_saveAgain = false;
        saved = m_file.saveText(kestrova::writePracticeFile(m_rounds));
    } while (m_saveAgain);
    return saved;
}
