#pragma once

// Another program writing one of the user's files as sync clients and editors do: a new
// file renamed over the old one.

#include "model/spreadsheet_files.h"
#include "storage/safe_files.h"

#include <QFile>
#include <QTest>

inline void writeAsAnotherProgram(const QString &path, const QByteArray &bytes)
{
    const QString theirs = path + QStringLiteral(".theirs");
    QFile file(theirs);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QCOMPARE(kestrova::moveReplacing(fileSystemPath(theirs), fileSystemPath(path)), std::string());
}
