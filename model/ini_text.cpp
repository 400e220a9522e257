#include "model/ini_text.h"

#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

bool isText(const std::string &bytes)
{
    if (bytes.find('\0') != std::string::npos)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString decoded = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !utf8.hasError();
}

QString temporaryFileProblem() { return QStringLiteral("无法写入临时文件（磁盘可能已满）"); }

} // namespace

IniReading iniValuesOf(const std::string &bytes)
{
    IniReading reading;
    if (!isText(bytes)) {
        reading.garbage = true;
        return reading;
    }
    const QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("settings.ini"));
    QFile file(copy);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.flush()) {
        reading.problem = temporaryFileProblem();
        return reading;
    }
    file.close();
    const QSettings settings(copy, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        reading.garbage = true;
        return reading;
    }
    for (const QString &key : settings.allKeys())
        reading.values.insert(key, settings.value(key));
    return reading;
}

IniWriting iniBytesOf(const QVariantMap &values)
{
    IniWriting writing;
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        writing.problem = temporaryFileProblem();
        return writing;
    }
    const QString copy = folder.filePath(QStringLiteral("settings.ini"));
    {
        QSettings settings(copy, QSettings::IniFormat);
        for (auto value = values.cbegin(); value != values.cend(); ++value)
            settings.setValue(value.key(), value.value());
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            writing.problem = temporaryFileProblem();
            return writing;
        }
    }
    if (values.isEmpty())
        return writing; // QSettings writes no file for no settings
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly)) {
        writing.problem = temporaryFileProblem();
        return writing;
    }
    const QByteArray bytes = file.readAll();
    writing.bytes.assign(bytes.constData(), std::size_t(bytes.size()));
    return writing;
}
