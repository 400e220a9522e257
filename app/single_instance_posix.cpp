#include "app/single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The marker is a lock file that is never removed, in a directory only this user can
// write to. Open-file-description locks belong to the open file, are shared by nobody
// else and vanish with the process, even after a crash:
// - byte 0 is a gate, held exclusively for the instant it takes to look and join, so
//   copies started together are put in line;
// - byte 1 carries one shared lock per running copy; a copy that finds it locked by
//   anyone else was preceded.

namespace {

constexpr off_t GateByte = 0;
constexpr off_t PresenceByte = 1;

std::string systemError(const std::string &what) { return what + ": " + std::strerror(errno); }

// A directory that is this user's alone: owned by them, not a link, closed to others.
std::string checkPrivateDirectory(int directory, const std::string &path)
{
    struct stat info {};
    if (fstat(directory, &info) != 0)
        return systemError(path);
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 077) != 0)
        return path + " is not a private directory owned by this user";
    return {};
}

std::string markerDirectoryPath()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return runtime;
    std::string path = "/tmp/kestrova-" + std::to_string(geteuid());
    mkdir(path.c_str(), 0700); // an existing directory is checked below
    return path;
}

struct flock byteLock(short type, off_t byte)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return lock;
}

bool lockByte(int fd, short type, off_t byte, int command)
{
    struct flock lock = byteLock(type, byte);
    int result;
    do
        result = fcntl(fd, command, &lock);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

bool someoneHolds(int fd, off_t byte)
{
    struct flock lock = byteLock(F_WRLCK, byte);
    return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const std::string &name)
{
    const std::string directoryPath = markerDirectoryPath();
    const int directory = open(directoryPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory < 0) {
        m_error = systemError(directoryPath);
        return;
    }
    m_error = checkPrivateDirectory(directory, directoryPath);
    if (m_error.empty()) {
        m_fd = openat(directory, (name + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0)
            m_error = systemError(directoryPath + "/" + name + ".lock");
    }
    close(directory);
    if (m_fd < 0)
        return;

    if (!lockByte(m_fd, F_WRLCK, GateByte, F_OFD_SETLKW)) {
        m_error = systemError("locking the instance marker");
        return;
    }
    m_alreadyExists = someoneHolds(m_fd, PresenceByte);
    if (!lockByte(m_fd, F_RDLCK, PresenceByte, F_OFD_SETLK))
        m_error = systemError("joining the instance marker");
    lockByte(m_fd, F_UNLCK, GateByte, F_OFD_SETLK);
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (m_fd >= 0)
        close(m_fd); // drops this copy's locks
}
