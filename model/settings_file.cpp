#include "model/settings_file.h"

#include "model/ini_text.h"
#include "model/spreadsheet_files.h"
#include "storage/safe_files.h"

#include <QFileInfo>
#include <QThread>

#include <utility>

namespace {

// The program's own settings take a few hundred bytes.
constexpr std::size_t MaxSettingsBytes = std::size_t{64} * 1024;

struct FileSettings {
    enum class State { Read, Missing, Garbage, Unreadable };
    State state = State::Missing;
    IniText text;    // as read; empty unless read
    QString problem; // unless read or missing
};

FileSettings readSettings(const QString &path)
{
    const kestrova::FileRead read =
        kestrova::readRegularFile(fileSystemPath(path), MaxSettingsBytes, kestrova::Links::Refuse);
    FileSettings settings;
    switch (read.outcome) {
    case kestrova::FileRead::Outcome::Missing: return settings;
    case kestrova::FileRead::Outcome::TooLarge:
        settings.state = FileSettings::State::Unreadable;
        settings.problem = QStringLiteral("文件大于 64 KB，不是设置文件");
        return settings;
    case kestrova::FileRead::Outcome::Failed:
        settings.state = FileSettings::State::Unreadable;
        settings.problem = QStringLiteral("无法读取：%1").arg(QString::fromStdString(read.problem));
        return settings;
    case kestrova::FileRead::Outcome::Read: break;
    }
    if (std::optional<IniText> text = IniText::parse(read.bytes)) {
        settings.state = FileSettings::State::Read;
        settings.text = std::move(*text);
    } else {
        settings.state = FileSettings::State::Garbage;
        settings.problem = QStringLiteral("内容无法识别，不是设置文件");
    }
    return settings;
}

QString unwritableAt(const QString &path)
{
    if (const std::string kind = kestrova::notRegularFile(fileSystemPath(path)); !kind.empty())
        return QString::fromStdString(kind);
    const QFileInfo file(path);
    if (file.exists() && !file.isWritable())
        return QStringLiteral("是只读文件");
    return {};
}

bool same(const QVariant &one, const QVariant &other) { return one.toStringList() == other.toStringList(); }

} // namespace

// A write under way: what it takes to the file, and what it came to.
struct SettingsFile::Write {
    Write(QString path, QVariantMap changes, std::optional<QVariantMap> seen, QString forbidden)
        : path(std::move(path)), changes(std::move(changes)), seen(std::move(seen)), forbidden(std::move(forbidden))
    {
    }

    QString path;
    QVariantMap changes;
    std::optional<QVariantMap> seen;
    QString forbidden; // why the data folder may not be written now

    bool done = false;
    QString problem;
    QVariantMap file;     // the settings in the file now
    QStringList conflict; // keys another program changed too: the file keeps its values

    void run()
    {
        if (!forbidden.isEmpty()) {
            problem = forbidden;
            return;
        }
        if (const QString refused = unwritableAt(path); !refused.isEmpty()) {
            problem = refused;
            return;
        }
        FileSettings found = readSettings(path);
        if (found.state == FileSettings::State::Unreadable) {
            problem = found.problem;
            return;
        }
        IniText &text = found.text; // garbage is replaced: nothing in it was read
        const QVariantMap before = text.values();
        for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
            const QVariant now = before.value(change.key());
            // Never read: whatever the file holds is another's.
            const bool changedThere = seen ? !same(now, seen->value(change.key())) : before.contains(change.key());
            if (changedThere && !same(now, change.value()))
                conflict << change.key();
            else
                text.set(change.key(), change.value());
        }
        file = text.values();
        problem = QString::fromStdString(kestrova::replaceFile(fileSystemPath(path), text.bytes()));
        done = problem.isEmpty();
    }
};

SettingsFile::SettingsFile(QString path, KeptFile::WriteCheck mayWrite, QObject *parent)
    : QObject(parent), m_path(std::move(path)), m_mayWrite(std::move(mayWrite))
{
    FileSettings found = readSettings(m_path);
    switch (found.state) {
    case FileSettings::State::Read:
        m_values = found.text.values();
        if (const QString refused = unwritableAt(m_path); !refused.isEmpty())
            m_startupProblem =
                describeFileProblem(m_path, refused + QStringLiteral("：改动的设置在这次运行中有效，但不会保存。"));
        [[fallthrough]];
    case FileSettings::State::Missing: m_seen = found.text.values(); break;
    case FileSettings::State::Garbage:
        // Nothing in it is lost by a write: there is nothing of the user's to read.
        m_seen.emplace();
        m_startupProblem = describeFileProblem(
            m_path, found.problem + QStringLiteral("\n\n设置从标准值开始；改动设置时，文件将被替换。"));
        break;
    case FileSettings::State::Unreadable:
        m_startupProblem =
            describeFileProblem(m_path, found.problem + QStringLiteral("\n\n设置从标准值开始；文件保持原样。"));
        break;
    }
}

SettingsFile::~SettingsFile()
{
    if (m_worker) {
        m_worker->wait();
        // The file as that write left it: its changes are no other program's.
        if (m_write->done)
            m_seen = m_write->file;
        else
            keepForNextWrite(m_write->changes);
    }
    if (!m_pending.isEmpty()) {
        Write last(m_path, m_pending, m_seen, writeForbidden());
        last.run();
    }
}

void SettingsFile::readAgainIfUnknown()
{
    if (known())
        return;
    FileSettings found = readSettings(m_path);
    if (found.state == FileSettings::State::Read || found.state == FileSettings::State::Missing) {
        const QVariantMap values = found.text.values();
        take(values);
        m_seen = values;
    }
}

QString SettingsFile::unwritable() const { return unwritableAt(m_path); }

void SettingsFile::change(const QVariantMap &values)
{
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        m_values.insert(value.key(), value.value());
        m_pending.insert(value.key(), value.value());
    }
    if (!m_worker)
        startWrite();
}

void SettingsFile::startWrite()
{
    if (m_worker)
        return;
    m_write = std::make_shared<Write>(m_path, std::exchange(m_pending, {}), m_seen, writeForbidden());
    m_worker.reset(QThread::create([write = m_write] { write->run(); }));
    connect(m_worker.get(), &QThread::finished, this, &SettingsFile::finishWrite);
    m_worker->start();
}

// The file's state first, and the next write started, then the listeners told: a message
// box shown there runs the event loop, where the user may change the settings again.
void SettingsFile::finishWrite()
{
    m_worker->wait();
    m_worker.reset();
    const std::shared_ptr<Write> write = std::exchange(m_write, {});
    QString message;
    if (write->done) {
        m_failureTold = false;
        m_seen = write->file;
        if (!write->conflict.isEmpty())
            message = QStringLiteral("另一个程序同时改了这些设置，用了它写的：%1")
                          .arg(write->conflict.join(QStringLiteral("、")));
    } else {
        if (!m_failureTold)
            message =
                QStringLiteral("未能保存设置：%1\n\n设置在这次运行中照样有效；下次改动时再保存。").arg(write->problem);
        m_failureTold = true;
    }
    // What a failed write carried waits for the next change, unless one came meanwhile.
    const bool next = !m_pending.isEmpty();
    if (!write->done)
        keepForNextWrite(write->changes);
    if (next)
        startWrite();
    if (write->done)
        take(write->file);
    if (!message.isEmpty())
        emit told(describeFileProblem(m_path, message), !write->done);
    emit written();
}

void SettingsFile::keepForNextWrite(const QVariantMap &changes)
{
    for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
        if (!m_pending.contains(change.key()))
            m_pending.insert(change.key(), change.value());
    }
}

void SettingsFile::take(const QVariantMap &file)
{
    QStringList keys;
    const auto takeKey = [&](const QString &key) {
        // Changed here since: on its way to the file, or waiting to go.
        const bool changedHere = m_pending.contains(key) || (m_write && m_write->changes.contains(key));
        if (changedHere || same(m_values.value(key), file.value(key)))
            return;
        if (file.contains(key))
            m_values.insert(key, file.value(key));
        else
            m_values.remove(key);
        keys << key;
    };
    for (auto value = file.cbegin(); value != file.cend(); ++value)
        takeKey(value.key());
    for (const QString &key : m_values.keys())
        takeKey(key);
    if (!keys.isEmpty())
        emit changedOutside(keys);
}
