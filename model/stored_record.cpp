/*
 * Turns the outcome of reading a spreadsheet file into a practice record: a failed read is passed
 * on under its matching kind, and text that was read is parsed into rounds.
 */
#include "model/stored_record.h"

#include "auction/practice_file.h"

namespace {

// Room for a good many rounds more than were read: adding one then never moves the whole
// record.
constexpr std::size_t RoundsAhead = 1000;

} // namespace

StoredRecord storedRecordOf(const SpreadsheetText &text, const QString &path)
{
    StoredRecord stored;
    stored.fingerprint = text.fingerprint;
    stored.problem = text.problem;
    switch (text.state) {
    case SpreadsheetText::State::Missing: stored.kind = StoredRecord::Kind::Missing; break;
    case SpreadsheetText::State::Unreadable: stored.kind = StoredRecord::Kind::Unreadable; break;
    case SpreadsheetText::State::Refused: stored.kind = StoredRecord::Kind::Unusable; break;
    case SpreadsheetText::State::Read: {
        kestrova::PracticeFileReading reading = kestrova::readPracticeFile(text.utf8);
        if (!reading.problem.empty()) {
            stored.kind = StoredRecord::Kind::Unusable;
            stored.problem = describeFileProblem(path, QString::fromStdString(reading.problem));
            break;
        }
        stored.kind = StoredRecord::Kind::Rounds;
        stored.rounds = std::move(reading.rounds);
        // A record of 200 rounds gets room for at least 1200.
        stored.rounds.reserve(stored.rounds.size() + RoundsAhead);
        // Without a final line break, a round added at the end would run on from the last line;
        // back() needs a character, so emptiness is tested first.
        stored.appendable = text.asWritten && !text.utf8.empty() && text.utf8.back() == '\n';
        break;
    }
    }
    return stored;
}
