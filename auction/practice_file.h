#pragma once

#include "auction/practice_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// The practice record's file, practice.csv: a header line, then a round a line, oldest
// first; moments in seconds past 11:29 to the tenth, the outcome in the judge's words.
// Every cell is guarded against formulas, and read back as it was. A file written before
// the bid rules (without 结果 and 出价次数) still reads: each round judged as it was then, by
// its one bid against the close. The last column, 计划时刻, says "发出" of a round whose
// submit moment was the send; a round without it (empty, or a file written before it) was
// played to the moment of arrival. A record of such rounds only is written without it, as
// it was read. The empty cells a spreadsheet program adds at the end of a line, saving the
// file again, are no cells of it, and a line of empty cells, or none, is no round.
std::string writePracticeFile(const std::vector<PracticeRound> &rounds);
// The file's parts: its header line, and one round's line, each with its line break, so
// that a round is added to the file by adding its line: of every column, to a file of any
// version's header (a line may have more columns than its file's header).
std::string practiceFileHeader();
std::string practiceFileLine(const PracticeRound &round);

struct PracticeFileReading {
    std::vector<PracticeRound> rounds;
    std::string problem; // empty when the file was read whole
};
PracticeFileReading readPracticeFile(std::string_view utf8);

// Seconds to the tenth as the file writes them: "55.0", "1.0".
std::string tenthsText(double seconds);

} // namespace kestrova
