#pragma once

#include <QString>

// The user's data folder and the files the program keeps in it: the months, the practice
// record, the settings and the lock that keeps a second copy off them. Everything that
// reads or writes one of them asks here for its name.
class DataFolder {
public:
    explicit DataFolder(QString path) : m_path(std::move(path)) {}
    // Where the program keeps the user's data unless told another folder.
    static DataFolder standard();

    const QString &path() const { return m_path; }
    QString monthsFile() const { return file(QStringLiteral("months.csv")); }
    QString practiceFile() const { return file(QStringLiteral("practice.csv")); }
    QString settingsFile() const { return file(QStringLiteral("kestrova.ini")); }
    QString lockFile() const { return file(QStringLiteral("kestrova.lock")); }

private:
    QString file(const QString &name) const;

    QString m_path;
};
