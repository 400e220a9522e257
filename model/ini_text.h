#pragma once

#include <QString>
#include <QVariantMap>

#include <string>

// The settings file's bytes and the settings they hold, in the INI form QSettings reads and
// writes ("[plan]" then "watch=48", lists as "a, b"), so that files either wrote read the
// same. QSettings works on a temporary copy of the bytes, never on the user's file: it
// would wait on the file's `.lock`, which a program on another machine may hold.

struct IniReading {
    QVariantMap values;   // "plan/watch" → "48"; none when the bytes are no settings
    bool garbage = false; // not INI text: not UTF-8, a NUL byte, or what QSettings cannot read
    QString problem;      // a copy could not be made to read (no room for a temporary file)
};
IniReading iniValuesOf(const std::string &bytes);

struct IniWriting {
    std::string bytes;
    QString problem; // why the text could not be made
};
IniWriting iniBytesOf(const QVariantMap &values);
