#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The few file system calls the user's files need, on each system's own interface, so that
// every step can be checked: a link is not followed where the caller says so, a FIFO
// cannot block an open, and a failing write or flush is seen. Each call gives the
// system's error code, 0 on success.
namespace kestrova::native {

using Handle = std::intptr_t;
inline constexpr Handle NoHandle = -1;

enum class FileKind { Missing, Regular, Link, Fifo, Device, Folder, Other };

struct Opened {
    Handle handle = NoHandle;
    int error = 0;
};

// Opens for reading without waiting on a FIFO; a link at `path` itself fails to open
// unless `followLinks`.
Opened openToRead(const std::filesystem::path &path, bool followLinks);
// Creates a file that did not exist, for writing; never through a link.
Opened createNew(const std::filesystem::path &path);
// Opens an existing file to read it and add to its end, without waiting on a FIFO; a link
// at `path` itself fails to open (or, on Windows, opens as the link). On Windows no other
// program writes, renames or removes the file while it is open.
Opened openToAppend(const std::filesystem::path &path);

FileKind kindOfOpened(Handle handle, int &error);
// What is at `path`, without following a link there.
FileKind kindAt(const std::filesystem::path &path, int &error);

// Reads up to `most` bytes onto `out`, fewer only at the end of the file.
int readUpTo(Handle handle, std::size_t most, std::string &out);
int writeAll(Handle handle, std::string_view bytes);
// Writes `bytes` after whatever the file holds.
int writeAtEnd(Handle handle, std::string_view bytes);
// Cuts the file to `size` bytes.
int truncateTo(Handle handle, std::uint64_t size);
// Whether the opened file is still the one at `path`: another program may have put a file
// of its own there.
bool stillAt(Handle handle, const std::filesystem::path &path);
// Puts the file's contents on the disk.
int sync(Handle handle);
// Puts the file's contents on the disk and closes it; the handle is closed either way.
int syncAndClose(Handle handle);
void close(Handle handle);

// Puts `from` in the place of `to` in one step, replacing what `to` was (a link itself,
// never its target), and makes the change durable.
int renameReplacing(const std::filesystem::path &from, const std::filesystem::path &to);
int removeFile(const std::filesystem::path &path);
// Puts `from` in the place of `to` and what `to` held at `old`, in one step: no other
// program's write to `to` falls between the two, and what was there is never lost. `old`
// is made before `to` is replaced: killed at any moment, the program leaves the old file
// there or still at `to`. Fails when `to` is missing.
int replaceKeepingOld(const std::filesystem::path &from, const std::filesystem::path &to,
                      const std::filesystem::path &old);
// Puts `from` at `to` only while nothing is there; fails (meansExists) otherwise.
int renameNoReplace(const std::filesystem::path &from, const std::filesystem::path &to);

bool meansMissing(int error);
bool meansExists(int error);
// The error an open without following links gives for a link.
bool meansLink(int error);

// The error in a few words of Chinese: "磁盘已满", "没有权限", …
std::string reason(int error);

} // namespace kestrova::native
