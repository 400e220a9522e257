#include "storage/native_files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova::native {

namespace {

FileKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISLNK(mode))
        return FileKind::Link;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    return FileKind::Other;
}

int fd(Handle handle) { return static_cast<int>(handle); }

Opened opened(int descriptor) { return descriptor >= 0 ? Opened{descriptor, 0} : Opened{NoHandle, errno}; }

// A new name lasts only once the folder that holds it is on the disk.
void syncFolderOf(const std::filesystem::path &path)
{
    const int folder =
        ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
}

} // namespace

Opened openToRead(const std::filesystem::path &path, bool followLinks)
{
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    return opened(::open(path.c_str(), flags));
}

Opened createNew(const std::filesystem::path &path)
{
    return opened(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
}

Opened openToAppend(const std::filesystem::path &path)
{
    return opened(::open(path.c_str(), O_RDWR | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
}

FileKind kindOfOpened(Handle handle, int &error)
{
    struct stat info {};
    error = fstat(fd(handle), &info) == 0 ? 0 : errno;
    return error ? FileKind::Other : kindOfMode(info.st_mode);
}

FileKind kindAt(const std::filesystem::path &path, int &error)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) {
        error = 0;
        return kindOfMode(info.st_mode);
    }
    error = errno;
    return error == ENOENT ? FileKind::Missing : FileKind::Other;
}

int readUpTo(Handle handle, std::size_t most, std::string &out)
{
    const std::size_t start = out.size();
    out.resize(start + most);
    std::size_t got = 0;
    while (got < most) {
        const ssize_t n = ::read(fd(handle), out.data() + start + got, most - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            out.resize(start + got);
            return error;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(start + got);
    return 0;
}

int writeAll(Handle handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd(handle), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Opened to append, every write goes to the end.
int writeAtEnd(Handle handle, std::string_view bytes) { return writeAll(handle, bytes); }

int truncateTo(Handle handle, std::uint64_t size)
{
    return ftruncate(fd(handle), static_cast<off_t>(size)) == 0 ? 0 : errno;
}

bool stillAt(Handle handle, const std::filesystem::path &path)
{
    struct stat opened {};
    struct stat there {};
    return fstat(fd(handle), &opened) == 0 && lstat(path.c_str(), &there) == 0 && opened.st_dev == there.st_dev &&
           opened.st_ino == there.st_ino;
}

int sync(Handle handle) { return fsync(fd(handle)) == 0 ? 0 : errno; }

int syncAndClose(Handle handle)
{
    const int synced = sync(handle);
    const int closed = ::close(fd(handle)) == 0 ? 0 : errno;
    return synced ? synced : closed;
}

void close(Handle handle) { ::close(fd(handle)); }

int renameReplacing(const std::filesystem::path &from, const std::filesystem::path &to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        return errno;
    syncFolderOf(to);
    return 0;
}

// The old file is first linked at its new name, so that it has one whatever moment the
// program is killed at; then the two names swap their files in one step, and what the swap
// took out is dropped when it is that same file. A file system without the swap (some
// network ones) gets a plain rename, which leaves a moment in which another program's write
// could be replaced.
int replaceKeepingOld(const std::filesystem::path &from, const std::filesystem::path &to,
                      const std::filesystem::path &old)
{
    if (::link(to.c_str(), old.c_str()) != 0)
        return errno;
    const auto undone = [&old](int error) {
        ::unlink(old.c_str());
        return error;
    };
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        struct stat linked {};
        struct stat swapped {};
        const bool same = ::stat(old.c_str(), &linked) == 0 && ::lstat(from.c_str(), &swapped) == 0 &&
                          linked.st_dev == swapped.st_dev && linked.st_ino == swapped.st_ino;
        // Another program's version came in between the link and the swap: it is the old one.
        if ((same ? ::unlink(from.c_str()) : ::rename(from.c_str(), old.c_str())) != 0)
            return errno;
    } else if (errno == EINVAL || errno == ENOSYS) {
        if (::rename(from.c_str(), to.c_str()) != 0)
            return undone(errno);
    } else {
        return undone(errno);
    }
    syncFolderOf(to);
    return 0;
}

int renameNoReplace(const std::filesystem::path &from, const std::filesystem::path &to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        syncFolderOf(to);
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // Without the flag, a hard link fails as well when the name is taken.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    syncFolderOf(to);
    return 0;
}

int removeFile(const std::filesystem::path &path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

bool meansMissing(int error) { return error == ENOENT; }
bool meansExists(int error) { return error == EEXIST; }
bool meansLink(int error) { return error == ELOOP; }

std::string reason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "磁盘已满";
    case EFBIG: return "文件超出了系统允许的大小（磁盘已满）";
    case EACCES:
    case EPERM: return "没有权限";
    case EROFS: return "磁盘是只读的";
    case ENOENT: return "文件或文件夹不存在";
    case ENOTDIR: return "路径中有一项不是文件夹";
    case EISDIR: return "是文件夹";
    case ELOOP: return "是符号链接";
    case ENAMETOOLONG: return "路径太长";
    case EIO: return "读写出错（磁盘可能有问题）";
    case EBUSY:
    case ETXTBSY: return "文件正被使用";
    case EMFILE:
    case ENFILE: return "打开的文件太多";
    default: return "系统错误 " + std::to_string(error);
    }
}

} // namespace kestrova::native
