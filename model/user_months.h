#pragma once

#include "data/month_table.h"
#include "model/kept_file.h"
#include "model/outcome.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The user's own months and the file they are kept in, `months.csv` in the data folder with
// its one backup `months.csv.bak` beside it. Every change is saved whole before it is shown:
// a change that cannot be saved changes nothing. It remembers what the file held when it
// last read or wrote it, so that a change made by another program is seen.
class UserMonths {
public:
    // What a command came to, with the months to use from now on when they changed.
    struct Change : Outcome {
        std::optional<kestrova::MonthTable> table;
        // Nothing was saved: another program wrote the file since it was last read or
        // written here, seen as the save came to replace it.
        bool changedOutside = false;
    };

    // What the file holds now that it did not when last read or written.
    struct Outside {
        enum class Kind {
            None,       // nothing changed
            Months,     // other months, in `table` with the built-in ones
            Unusable,   // something that cannot be loaded; `problem` says why
            Unreadable, // the system would not give its bytes (no permission); `problem` says so
            NotRegular, // a link, folder, FIFO or device, never read or written; `problem` says so
        };
        Kind kind = Kind::None;
        kestrova::MonthTable table;
        QString problem;
    };

    UserMonths(const QString &filePath, KeptFile::WriteCheck mayWrite);

    QString filePath() const { return m_file.path(); }
    // Whether the file is being written (see KeptFile::writing).
    bool writing() const { return m_file.writing(); }

    // The built-in months and the stored ones. A stored file that cannot be used is left as
    // it is and the built-in months are used alone; the message says why.
    Change load();
    // Adds the months of a file that are not in use yet and stores the result.
    Change importFrom(const QString &path, const kestrova::MonthTable &inUse);
    // The same for months copied from a spreadsheet or from the grid.
    Change paste(const QString &text, const kestrova::MonthTable &inUse);
    // Stores `userMonths` as the user's months; refused when they could not all be used
    // together (a header twice, too many).
    Change store(const std::vector<kestrova::Month> &userMonths);
    // Goes back to the built-in months; the stored file becomes the backup.
    Change removeAll();

    // Reads the file again when it is not as last read or written (a missing file holds
    // no months); from then on what it holds now counts as read.
    Outside lookOutside();
    // A file that cannot be loaded is kept under a name of its own before the next save
    // replaces it, as one found at the start is; that name.
    QString keepAsideBeforeNextSave() { return m_file.keepAsideBeforeNextSave(); }
    // Moves the file, changed by another program, aside to `months.csv.outside-<time>`.
    Outcome moveOutsideFileAside();

private:
    // Where added months come from, as the messages say it.
    struct Origin {
        QString refused;    // starts a message that says nothing was added
        QString named;      // names the origin before what was wrong with its months
        QString nothingNew; // says every month was in use already
    };
    Change add(const std::vector<kestrova::Month> &months, const Origin &origin, const kestrova::MonthTable &inUse);
    Change save(const kestrova::MonthTable &table);
    // The stored file read now: its months with the built-in ones, or why it cannot be used.
    Outside readStored();
    KeptFile m_file;
    // The fingerprint of the file as last read or written; empty when there was none.
    QByteArray m_known;
};
