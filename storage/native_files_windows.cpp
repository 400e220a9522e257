/*
 * Wraps the Win32 file calls so that callers deal in opaque handles and int error codes, where 0
 * is success and anything else is a Win32 error code. The opening functions return both in an
 * Opened; the handle then goes through reading, writing and syncing until close or syncAndClose
 * ends it. Renames and removals work on paths alone. The codes are meant to go to meansMissing,
 * meansExists and meansLink when the caller has to decide something, and to reason when the user
 * has to be told.
 */
#include "storage/native_files.h"

#include <windows.h>

#include <algorithm>

namespace kestrova::native {

namespace {

HANDLE win(Handle handle) { return reinterpret_cast<HANDLE>(handle); }

Opened winOpened(HANDLE handle)
{
    // CreateFileW signals failure with INVALID_HANDLE_VALUE, not with null, and the error is
    // fetched before another call can overwrite it.
    if (handle == INVALID_HANDLE_VALUE)
        return {NoHandle, static_cast<int>(GetLastError())};
    return {reinterpret_cast<Handle>(handle), 0};
}

// Only symbolic links and junctions lead elsewhere; other reparse points (cloud placeholders
// of OneDrive, deduplicated files) are the files themselves.
bool leadsElsewhere(HANDLE handle)
{
    FILE_ATTRIBUTE_TAG_INFO tag{};
    // When the tag cannot be read the answer is yes, so a doubtful file is reported as a link and
    // not read as a regular one.
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag))
        return true;
    return tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT;
}

FileKind kindOfAttributes(DWORD attributes, HANDLE handle)
{
    // Links are ruled out first because a junction or a link to a folder carries the directory
    // attribute too and would otherwise pass for a folder.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && leadsElsewhere(handle))
        return FileKind::Link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileKind::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return FileKind::Device;
    return FileKind::Regular;
}

} // namespace

// A folder opens too (backup semantics), so that it can be told apart; a link or junction
// opens as itself unless followed.
Opened openToRead(const std::filesystem::path &path, bool followLinks)
{
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    // Sharing everything lets others write, rename or delete the file during the read; without the
    // write share, opening would fail while another program holds it for writing.
    return winOpened(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, flags, nullptr));
}

Opened createNew(const std::filesystem::path &path)
{
    // CREATE_NEW fails when the name is taken, with an error meansExists recognises, so
    // newFileBeside can try another name. Sharing nothing keeps others from opening the file until
    // it is closed.
    return winOpened(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Shared for reading only: nobody else writes, renames or removes the file meanwhile.
Opened openToAppend(const std::filesystem::path &path)
{
    // Read access is needed because appendToFile compares the contents through this same handle
    // before adding. A link opens as itself, so kindOfOpened can report it and nothing is written
    // through it.
    return winOpened(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

FileKind kindOfOpened(Handle handle, int &error)
{
    error = 0;
    switch (GetFileType(win(handle))) {
    case FILE_TYPE_PIPE: return FileKind::Fifo;
    case FILE_TYPE_CHAR: return FileKind::Device;
    case FILE_TYPE_DISK: break;
    // An unknown type leaves error at 0, so callers must check the kind as well as the error.
    default: return FileKind::Other;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(win(handle), &information)) {
        error = static_cast<int>(GetLastError());
        return FileKind::Other;
    }
    return kindOfAttributes(information.dwFileAttributes, win(handle));
}

// The thing itself is opened, to read its attributes only: a file another program holds
// open still tells its kind.
FileKind kindAt(const std::filesystem::path &path, int &error)
{
    const Opened opened = winOpened(
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (opened.error) {
        error = opened.error;
        // Missing comes with error set as well, so a caller that treats the two differently must
        // test for Missing first, as unusedPath does.
        return meansMissing(error) ? FileKind::Missing : FileKind::Other;
    }
    const FileKind kind = kindOfOpened(opened.handle, error);
    close(opened.handle);
    return kind;
}

// Appends to what `out` already holds. End of file is no error: the caller knows it by `out`
// having grown by less than `most`, which is how readOpened stops.
int readUpTo(Handle handle, std::size_t most, std::string &out)
{
    const std::size_t start = out.size();
    out.resize(start + most);
    std::size_t got = 0;
    while (got < most) {
        DWORD read = 0;
        // ReadFile counts in 32 bits, so large requests are split: 2.5 MiB is asked for as 1 MiB,
        // 1 MiB and 0.5 MiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(most - got, 1 << 20));
        if (!ReadFile(win(handle), out.data() + start + got, chunk, &read, nullptr)) {
            out.resize(start + got);
            return static_cast<int>(GetLastError());
        }
        if (read == 0)
            break;
        got += read;
    }
    out.resize(start + got);
    return 0;
}

int writeAll(Handle handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        if (!WriteFile(win(handle), bytes.data(), chunk, &written, nullptr))
            return static_cast<int>(GetLastError());
        // A success that wrote nothing would repeat this loop for ever, so it is returned as a
        // write fault.
        if (written == 0)
            return ERROR_WRITE_FAULT;
        bytes.remove_prefix(written);
    }
    return 0;
}

int writeAtEnd(Handle handle, std::string_view bytes)
{
    if (!SetFilePointerEx(win(handle), LARGE_INTEGER{}, nullptr, FILE_END))
        return static_cast<int>(GetLastError());
    return writeAll(handle, bytes);
}

int truncateTo(Handle handle, std::uint64_t size)
{
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    // SetEndOfFile cuts at the file pointer, so the pointer has to be moved first. A size beyond
    // the present end would lengthen the file.
    if (!SetFilePointerEx(win(handle), at, nullptr, FILE_BEGIN) || !SetEndOfFile(win(handle)))
        return static_cast<int>(GetLastError());
    return 0;
}

// Opened without sharing the right to rename or remove it, it cannot have been replaced.
bool stillAt(Handle, const std::filesystem::path &) { return true; }

int sync(Handle handle) { return FlushFileBuffers(win(handle)) ? 0 : static_cast<int>(GetLastError()); }

int syncAndClose(Handle handle)
{
    const int synced = sync(handle);
    // The handle is closed even when the sync failed, so the caller must not close it again;
    // writtenBeside releases its OpenFile for this. The sync's error is the one told first.
    const int closed = CloseHandle(win(handle)) ? 0 : static_cast<int>(GetLastError());
    return synced ? synced : closed;
}

void close(Handle handle) { CloseHandle(win(handle)); }

int renameReplacing(const std::filesystem::path &from, const std::filesystem::path &to)
{
    // Copying is not allowed by the flags, so a move to another volume fails instead of turning
    // into a slow copy.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return static_cast<int>(GetLastError());
    return 0;
}

// ReplaceFileW puts the new file in place and the old one under the backup name in one
// step of the file system.
int replaceKeepingOld(const std::filesystem::path &from, const std::filesystem::path &to,
                      const std::filesystem::path &old)
{
    // The file to be replaced comes first in this call. Failing to carry over the old file's
    // attributes or access list does not stop the replacement.
    if (!ReplaceFileW(to.c_str(), from.c_str(), old.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return static_cast<int>(GetLastError());
    return 0;
}

int renameNoReplace(const std::filesystem::path &from, const std::filesystem::path &to)
{
    // Without the replace flag an existing `to` makes the move fail, which replaceKeepingBackup
    // takes as a change from outside.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return static_cast<int>(GetLastError());
    return 0;
}

int removeFile(const std::filesystem::path &path)
{
    return DeleteFileW(path.c_str()) ? 0 : static_cast<int>(GetLastError());
}

// A missing parent folder counts as a missing file too.
bool meansMissing(int error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }
bool meansExists(int error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }
bool meansLink(int error) { return error == ERROR_CANT_ACCESS_FILE || error == ERROR_CANT_RESOLVE_FILENAME; }

std::string reason(int error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "磁盘已满";
    case ERROR_ACCESS_DENIED: return "没有权限";
    case ERROR_WRITE_PROTECT: return "磁盘是只读的";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "文件或文件夹不存在";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "文件正被其他程序使用";
    case ERROR_FILENAME_EXCED_RANGE: return "路径太长";
    case ERROR_CRC:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT: return "读写出错（磁盘可能有问题）";
    case ERROR_TOO_MANY_OPEN_FILES: return "打开的文件太多";
    default: return "系统错误 " + std::to_string(error);
    }
}

} // namespace kestrova::native
