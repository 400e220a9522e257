#include "app/single_instance.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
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
// A copy holds the gate for an instant; one frozen while holding it must not stop the
// others for ever.
constexpr int GateWaitMs = 2000;
constexpr int GatePollMs = 10;

std::string systemError(const std::string &what) { return what + ": " + std::strerror(errno); }

// Why a directory is not this user's alone, or empty when it is: owned by them, not a
// link, closed to others.
std::string checkPrivateDirectory(int directory, const std::string &path)
{
    struct stat info {};
    if (fstat(directory, &info) != 0)
        return systemError(path);
    if (!S_ISDIR(info.st_mode))
        return path + " is not a directory";
    if (info.st_uid != geteuid())
        return path + " is owned by user " + std::to_string(info.st_uid);
    if ((info.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return path + " has mode " + mode;
    }
    return {};
}

std::string homeDirectory()
{
    if (const char *home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    const passwd *user = getpwuid(geteuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// Creates each missing folder of an absolute path, closed to others.
void makeMissingFolders(const std::string &path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
    mkdir(path.c_str(), 0700);
}

// The session's runtime folder, else a folder in the user's own home: never a shared
// folder such as /tmp, where another user could make the marker's folder first.
std::string markerDirectoryPath()
{
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        return runtime;
    const char *state = std::getenv("XDG_STATE_HOME");
    const std::string base = state && state[0] == '/' ? state : homeDirectory() + "/.local/state";
    std::string path = base + "/kestrova";
    makeMissingFolders(path); // an existing folder is checked when it is opened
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

// Takes the gate, waiting at most GateWaitMs for a copy that holds it.
bool takeGate(int fd)
{
    for (int waited = 0;; waited += GatePollMs) {
        if (lockByte(fd, F_WRLCK, GateByte, F_OFD_SETLK))
            return true;
        if ((errno != EAGAIN && errno != EACCES) || waited >= GateWaitMs)
            return false;
        usleep(GatePollMs * 1000);
    }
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
    struct stat entry {};
    if (lstat(directoryPath.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
        m_error = directoryPath + " is a symbolic link";
        return;
    }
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

    if (!takeGate(m_fd)) {
        m_error = errno == EAGAIN || errno == EACCES
                      ? "another copy held the instance marker's gate for " + std::to_string(GateWaitMs) + " ms"
                      : systemError("locking the instance marker");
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
