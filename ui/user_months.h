#pragma once

#include "data/month_table.h"

#include <QString>

#include <optional>

// The user's own months and the file they are kept in, `months.csv` in a data folder with
// its one backup `months.csv.bak` beside it. Every change is saved whole before the window
// shows it: a change that cannot be saved changes nothing.
class UserMonths {
public:
    // What a command came to: the months to use from now on, if they changed, and what to
    // tell the user, if anything.
    struct Change {
        std::optional<kestrova::MonthTable> table;
        QString message;
        bool warning = false; // the message says why something was refused or failed
    };

    explicit UserMonths(QString folder) : m_folder(std::move(folder)) {}

    QString filePath() const;
    QString backupPath() const;

    // The built-in months and the stored ones. A stored file that cannot be used is left as
    // it is and the built-in months are used alone; the message says why.
    Change load();
    // Adds the months of a file that are not in use yet and stores the result.
    Change importFrom(const QString &path, const kestrova::MonthTable &inUse);
    // The same for months copied from a spreadsheet or from the grid.
    Change paste(const QString &text, const kestrova::MonthTable &inUse);
    // Stores `userMonths` as the user's months, each already checked (as the month editor
    // does).
    Change store(const std::vector<kestrova::Month> &userMonths);
    // Goes back to the built-in months; the stored file becomes the backup.
    Change removeAll();

private:
    // Where added months come from, as the messages say it.
    struct Origin {
        QString refused;    // starts a message that says nothing was added
        QString named;      // names the origin before what was wrong with its months
        QString nothingNew; // says every month was in use already
    };
    Change add(const std::vector<kestrova::Month> &months, const Origin &origin, const kestrova::MonthTable &inUse);
    Change save(const kestrova::MonthTable &table);
    QString unusedNameForUnloadableFile() const;

    QString m_folder;
    // Where a stored file that could not be loaded is kept before anything replaces it;
    // empty once kept, or when the file loaded.
    QString m_unloadableCopy;
};
