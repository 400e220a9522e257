#include "storage/safe_files.h"

#include "storage/native_files.h"

#include <algorithm>
#include <random>
#include <utility>

namespace kestrova {

namespace {

using native::FileKind;

// Reads go in pieces of this size, so that a limit far above the file costs nothing.
constexpr std::size_t ReadPiece = std::size_t{64} * 1024;
// A stored file larger than this is not replaced: the program writes none so large.
constexpr std::size_t BackupCopyLimit = std::size_t{64} * 1024 * 1024;

std::string kindText(FileKind kind)
{
    switch (kind) {
    case FileKind::Link: return "是符号链接";
    case FileKind::Fifo: return "是命名管道（FIFO）";
    case FileKind::Device: return "是设备";
    case FileKind::Folder: return "是文件夹";
    case FileKind::Other: return "是特殊文件";
    case FileKind::Regular:
    case FileKind::Missing: break;
    }
    return {};
}

// Closes a handle on every path out of a scope unless taken back.
class OpenFile {
public:
    explicit OpenFile(native::Handle handle) : m_handle(handle) {}
    ~OpenFile()
    {
        if (m_handle != native::NoHandle)
            native::close(m_handle);
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    native::Handle get() const { return m_handle; }
    native::Handle release() { return std::exchange(m_handle, native::NoHandle); }

private:
    native::Handle m_handle;
};

// The name of a save's temporary file beside `target`: the target's name with a random
// ending (what a save cut short leaves is known by it).
std::filesystem::path savingName(const std::filesystem::path &target)
{
    static std::mt19937 random{std::random_device{}()};
    std::filesystem::path candidate = target;
    candidate += ".saving-" + std::to_string(random() % 1000000);
    return candidate;
}

// A new file beside `target` that nobody else uses.
std::filesystem::path newFileBeside(const std::filesystem::path &target, native::Opened &opened)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path candidate = savingName(target);
        opened = native::createNew(candidate);
        if (!opened.error)
            return candidate;
        if (!native::meansExists(opened.error))
            break;
    }
    return {};
}

// A new file beside `target` holding `bytes`, on the disk; its path, or empty with the
// problem in `problem`.
std::filesystem::path writtenBeside(const std::filesystem::path &target, std::string_view bytes, std::string &problem)
{
    native::Opened opened;
    std::filesystem::path written = newFileBeside(target, opened);
    if (written.empty()) {
        problem = native::reason(opened.error);
        return {};
    }
    OpenFile file(opened.handle);
    int error = native::writeAll(file.get(), bytes);
    if (!error)
        error = native::syncAndClose(file.release());
    if (error) {
        problem = native::reason(error);
        native::removeFile(written);
        return {};
    }
    return written;
}

FileRead failedToOpen(int error, Links links)
{
    if (native::meansMissing(error))
        return {FileRead::Outcome::Missing, {}, native::reason(error)};
    if (links == Links::Refuse && native::meansLink(error))
        return {FileRead::Outcome::Failed, {}, kindText(FileKind::Link) + "，不是普通文件"};
    return {FileRead::Outcome::Failed, {}, native::reason(error)};
}

// The bytes of an opened file, from where it is read next, when it is a regular file.
FileRead readOpened(native::Handle handle, std::size_t limit)
{
    int error = 0;
    const FileKind kind = native::kindOfOpened(handle, error);
    if (error)
        return {FileRead::Outcome::Failed, {}, native::reason(error)};
    if (kind != FileKind::Regular)
        return {FileRead::Outcome::Failed, {}, kindText(kind) + "，不是普通文件"};
    FileRead read;
    // Room for the whole limit at once: the pieces then never move (pages untouched cost
    // nothing).
    read.bytes.reserve(limit + 1);
    for (;;) {
        const std::size_t before = read.bytes.size();
        const std::size_t piece = std::min(ReadPiece, limit + 1 - before);
        if ((error = native::readUpTo(handle, piece, read.bytes)))
            return {FileRead::Outcome::Failed, {}, native::reason(error)};
        if (read.bytes.size() > limit)
            return {FileRead::Outcome::TooLarge, {}, {}};
        if (read.bytes.size() < before + piece)
            return read;
    }
}

SaveOutcome notSaved(std::string problem) { return {false, std::move(problem), false, {}}; }
SaveOutcome changedMeanwhile() { return {false, {}, true, {}}; }
// Saved; the backup's problem, if any, and where another program's version was kept.
SaveOutcome savedWith(std::string backupProblem = {}, std::filesystem::path outsideKept = {})
{
    return {true, std::move(backupProblem), false, std::move(outsideKept)};
}

} // namespace

FileRead readRegularFile(const std::filesystem::path &path, std::size_t limit, Links links)
{
    const native::Opened opened = native::openToRead(path, links == Links::Follow);
    if (opened.error)
        return failedToOpen(opened.error, links);
    OpenFile file(opened.handle);
    return readOpened(file.get(), limit);
}

std::string replaceFile(const std::filesystem::path &target, std::string_view bytes)
{
    std::string problem;
    const std::filesystem::path written = writtenBeside(target, bytes, problem);
    if (written.empty())
        return problem;
    if (const int error = native::renameReplacing(written, target)) {
        native::removeFile(written);
        return native::reason(error);
    }
    return {};
}

SaveOutcome replaceKeepingBackup(const std::filesystem::path &target, const std::filesystem::path &backup,
                                 std::string_view bytes, const LastSeen &lastSeen,
                                 const std::filesystem::path &outsideAside)
{
    if (const std::string notRegular = notRegularFile(target); !notRegular.empty())
        return notSaved(notRegular + "，不是普通文件，没有写入");
    std::string problem;
    const std::filesystem::path written = writtenBeside(target, bytes, problem);
    if (written.empty())
        return notSaved(problem);
    const auto givenUp = [&written](SaveOutcome outcome) {
        native::removeFile(written);
        return outcome;
    };

    // The last look, once the slow part (the new file on the disk) is done.
    const FileRead now = readRegularFile(target, BackupCopyLimit, Links::Refuse);
    if (now.outcome == FileRead::Outcome::TooLarge)
        return givenUp(notSaved("旧文件太大，无法保留为备份"));
    const bool missing = now.outcome == FileRead::Outcome::Missing;
    if (!missing && now.outcome != FileRead::Outcome::Read)
        return givenUp(notSaved(now.problem));
    if (lastSeen && !lastSeen(missing ? std::nullopt : std::optional<std::string>(now.bytes)))
        return givenUp(changedMeanwhile());

    if (missing) {
        // Only while there is still none: a file another program made meanwhile is theirs.
        if (const int error = native::renameNoReplace(written, target))
            return givenUp(native::meansExists(error) ? changedMeanwhile() : notSaved(native::reason(error)));
        return savedWith();
    }
    const std::filesystem::path old = savingName(backup);
    if (const int error = native::replaceKeepingOld(written, target, old))
        return givenUp(native::meansMissing(error) ? changedMeanwhile() : notSaved(native::reason(error)));

    // What the replacement took out: the file as last seen, or another program's version
    // that came in since the look.
    const auto outsideVersion = [&] {
        const FileRead replaced = readRegularFile(old, BackupCopyLimit, Links::Refuse);
        return replaced.outcome == FileRead::Outcome::Read && !lastSeen(replaced.bytes);
    };
    if (lastSeen && outsideVersion()) {
        std::filesystem::path asideBase = target;
        asideBase += ".outside";
        const UnusedPath aside = unusedPath(outsideAside.empty() ? asideBase : outsideAside);
        if (!aside.path.empty() && !native::renameReplacing(old, aside.path))
            return savedWith({}, aside.path);
        return savedWith({}, old);
    }
    if (const int error = native::renameReplacing(old, backup)) {
        native::removeFile(old);
        return savedWith(native::reason(error));
    }
    return savedWith();
}

AppendOutcome appendToFile(const std::filesystem::path &target, std::string_view bytes, std::size_t limit,
                           const LastSeen &lastSeen)
{
    const auto notAppended = [](std::string problem) { return AppendOutcome{false, std::move(problem), false, {}}; };
    const auto changed = [] { return AppendOutcome{false, {}, true, {}}; };
    const native::Opened opened = native::openToAppend(target);
    if (opened.error && native::meansMissing(opened.error))
        return changed();
    if (opened.error) {
        const FileRead failed = failedToOpen(opened.error, Links::Refuse);
        return notAppended(failed.problem);
    }
    OpenFile file(opened.handle);
    FileRead now = readOpened(file.get(), limit);
    if (now.outcome == FileRead::Outcome::TooLarge)
        return notAppended("文件太大");
    if (now.outcome != FileRead::Outcome::Read)
        return notAppended(now.problem);
    if (!lastSeen(now.bytes))
        return changed();
    const auto takenBack = [&](int error) {
        native::truncateTo(file.get(), now.bytes.size());
        return notAppended(native::reason(error));
    };
    if (const int error = native::writeAtEnd(file.get(), bytes))
        return takenBack(error);
    if (const int error = native::sync(file.get()))
        return takenBack(error);
    // Replaced meanwhile, the addition went into a file nobody sees: the caller still has it.
    if (!native::stillAt(file.get(), target))
        return changed();
    now.bytes += bytes;
    return {true, {}, false, std::move(now.bytes)};
}

std::string moveReplacing(const std::filesystem::path &from, const std::filesystem::path &to)
{
    const int error = native::renameReplacing(from, to);
    return error ? native::reason(error) : std::string();
}

// Where the kind cannot be told, the read or write that follows meets the problem and
// tells it.
std::string notRegularFile(const std::filesystem::path &path)
{
    int error = 0;
    const FileKind kind = native::kindAt(path, error);
    return error ? std::string() : kindText(kind);
}

bool pathExists(const std::filesystem::path &path)
{
    int error = 0;
    return native::kindAt(path, error) != FileKind::Missing;
}

UnusedPath unusedPath(const std::filesystem::path &base)
{
    // More numbers than any folder of the user's holds copies of one file.
    constexpr int MostNumbers = 10000;
    std::filesystem::path candidate = base;
    for (int n = 2; n <= MostNumbers; ++n) {
        int error = 0;
        if (native::kindAt(candidate, error) == FileKind::Missing)
            return {candidate, {}};
        if (error)
            return {{}, native::reason(error)};
        candidate = base;
        candidate += "-";
        candidate += std::to_string(n);
    }
    return {{}, "同名的文件太多"};
}

} // namespace kestrova
