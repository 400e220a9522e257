#pragma once

#include "analysis/practice_record.h"
#include "model/kept_file.h"
#include "model/outcome.h"

#include <QObject>

#include <vector>

// The practice record: every round played to a plan, oldest first, kept in practice.csv in
// the data folder, saved whole after each round. A file that cannot be read is told at the
// start, left as it is, and kept aside before the record next replaces it. Clearing the
// record can be undone while the program runs.
class PracticeStore : public QObject {
    Q_OBJECT

public:
    // The file is written only while `mayWrite` allows (see KeptFile::WriteCheck).
    explicit PracticeStore(const QString &filePath, KeptFile::WriteCheck mayWrite = {}, QObject *parent = nullptr);

    const std::vector<kestrova::PracticeRound> &rounds() const { return m_rounds; }
    QString filePath() const { return m_file.path(); }
    // What was wrong with the stored record at the start, or empty.
    const QString &startupProblem() const { return m_startupProblem; }

    // Each says why the record could not be saved (the round or the change still stands in
    // the record shown, and goes with the next save), or what was kept aside.
    Outcome add(kestrova::PracticeRound round);
    Outcome clear();
    // Brings back the rounds the last clear took, before those played since.
    Outcome undoClear();
    bool canUndoClear() const { return !m_cleared.empty(); }

signals:
    void roundsChanged();

private:
    Outcome save();

    KeptFile m_file;
    std::vector<kestrova::PracticeRound> m_rounds;
    std::vector<kestrova::PracticeRound> m_cleared; // what the last clear took, to undo it
    bool m_saveAgain = false;                       // the record changed while it was being written
    QString m_startupProblem;
};
