#pragma once

#include "data/month_table.h"
#include "model/kept_file.h"
#include "model/outcome.h"

#include <QByteArray>
#include <QString>

#include <variant>

// The file the user's own months are kept in, `months.csv` in the data folder with its one
// backup `months.csv.bak` beside it: the months a command proposes, checked, and the file's
// reads and writes. It remembers what the file held when it last read or wrote it, so that
// a change made by another program is seen. Its reads and writes wait on the disk: the
// store runs them off the window's thread, one at a time.
class MonthsFile {
public:
    // What the start came to: the months to use, and what was wrong with the stored ones.
    struct Loaded : Outcome {
        kestrova::MonthTable table;
    };
    // The months a command comes to, not stored yet, and what starts the message when they
    // cannot be saved; or why the command changes nothing.
    struct Proposal {
        kestrova::MonthTable table;
        QString notSaved;
    };
    using Proposed = std::variant<Outcome, Proposal>;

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

    MonthsFile(const QString &filePath, KeptFile::WriteCheck mayWrite);

    QString filePath() const { return m_file.path(); }

    // The built-in months and the stored ones. A stored file that cannot be used is left as
    // it is and the built-in months are used alone; the message says why.
    Loaded load();
    // The months in use with those of a file that are not in use yet.
    static Proposed importFrom(const QString &path, const kestrova::MonthTable &inUse);
    // The same for months copied from a spreadsheet or from the grid.
    static Proposed paste(const QString &text, const kestrova::MonthTable &inUse);
    // `userMonths` as the user's months; refused when they could not all be used together
    // (a header twice, too many).
    static Proposed checked(const std::vector<kestrova::Month> &userMonths);

    // Stores the user's months of `table` whole (see KeptFile::save); with none, goes back to
    // the built-in months, the stored file becoming the backup.
    KeptFile::Saved store(const kestrova::MonthTable &table);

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
    static Proposed add(const std::vector<kestrova::Month> &months, const Origin &origin,
                        const kestrova::MonthTable &inUse);
    // The stored file read now: its months with the built-in ones, or why it cannot be used.
    Outside readStored();
    KeptFile m_file;
    // The fingerprint of the file as last read or written; empty when there was none.
    QByteArray m_known;
};
