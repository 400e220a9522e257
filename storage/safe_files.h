#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Reading and writing the user's files so that nothing of theirs is half-written, written
// through a link or waited on for ever. Problems are told in a few words of Chinese, for a
// message that also names the file.
namespace kestrova {

enum class Links { Follow, Refuse };

struct FileRead {
    enum class Outcome { Read, Missing, TooLarge, Failed };
    Outcome outcome = Outcome::Read;
    std::string bytes;
    std::string problem; // why it failed: "是命名管道（FIFO），不是普通文件", "没有权限", …
};

// The bytes of a regular file, checked on the opened file: a link (unless followed), FIFO,
// device or folder is refused without waiting on it. More than `limit` bytes are refused
// after reading `limit` + 1, whatever the file says its size is.
FileRead readRegularFile(const std::filesystem::path &path, std::size_t limit, Links links);

// Puts `bytes` in the place of `target` in one step: written whole to a new file beside
// it, put on the disk, then renamed over it. On any failure `target` is as it was; the
// problem, or empty. A link at `target` is replaced, never written through.
std::string replaceFile(const std::filesystem::path &target, std::string_view bytes);

struct SaveOutcome {
    bool saved = false;  // the new contents are in place
    std::string problem; // why not; or, when saved, why the backup could not be kept
    // Not saved: the file was no longer what the caller last saw when the save came to
    // replace it (another program wrote it meanwhile).
    bool changedOutside = false;
    // Saved, but another program's version came into the file in the instant of the
    // replacement: it is kept here instead of as the backup, never lost.
    std::filesystem::path outsideKept;
};

// Whether `bytes` (none: there is no file) are what the caller last saw in the file.
using LastSeen = std::function<bool(const std::optional<std::string> &bytes)>;

// As replaceFile for a file of the user's, which must be a regular file or missing. The
// file is looked at again just before it is replaced: when it is not what `lastSeen` says
// (unless that is empty), nothing is saved. The contents it had end up in `backup`, moved
// there by the replacement itself; a version another program put in the file in the
// instant between that look and the replacement is kept at a name from `outsideAside`
// (numbered when taken) instead.
SaveOutcome replaceKeepingBackup(const std::filesystem::path &target, const std::filesystem::path &backup,
                                 std::string_view bytes, const LastSeen &lastSeen = {},
                                 const std::filesystem::path &outsideAside = {});

struct AppendOutcome {
    bool appended = false; // the whole addition is in the file
    std::string problem;   // why not
    // Nothing was added: the file was no longer what the caller last saw (another program
    // wrote, replaced or removed it).
    bool changedOutside = false;
    std::string contents; // once appended, the whole file as it is now
};

// Adds `bytes` at the end of the regular file `target`, once it is still what `lastSeen`
// says (read through the file opened for the addition), in one write put on the disk. A
// write that fails is taken back, the file cut to its old length: the file is either as it
// was or holds the whole addition. A file of more than `limit` bytes, a link or anything
// but a regular file is not written; a missing one is a change from outside.
AppendOutcome appendToFile(const std::filesystem::path &target, std::string_view bytes, std::size_t limit,
                           const LastSeen &lastSeen);

// Renames `from` to `to`, replacing what `to` was; the problem, or empty.
std::string moveReplacing(const std::filesystem::path &from, const std::filesystem::path &to);

// What the thing at `path` is, when it is not a regular file: "是符号链接", "是命名管道（FIFO）",
// "是设备", "是文件夹"; empty for a regular file or nothing at all.
std::string notRegularFile(const std::filesystem::path &path);

bool pathExists(const std::filesystem::path &path);

// A name for a new file beside others: `base` when nothing has it, else `base-2`, `base-3`,
// …; none, with the problem, when the folder cannot be looked into (a folder without
// permission is no folder full of files).
struct UnusedPath {
    std::filesystem::path path;
    std::string problem;
};
UnusedPath unusedPath(const std::filesystem::path &base);

} // namespace kestrova
