#include "storage/folder_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// An open-file-description lock on the lock file's first byte: it belongs to this open
// file alone and is dropped when the process ends, however it ends.
void DataFolderLock::take()
{
    m_heldByAnother = false;
    m_error.clear();
    m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_error = m_path.string() + ": " + std::strerror(errno);
        return;
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    int result;
    do
        result = fcntl(m_fd, F_OFD_SETLK, &lock);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return;
    if (errno == EAGAIN || errno == EACCES)
        m_heldByAnother = true;
    else
        m_error = "locking " + m_path.string() + ": " + std::strerror(errno);
    release();
}

void DataFolderLock::release()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool DataFolderLock::stillInPlace() const
{
    struct stat held {};
    struct stat there {};
    return m_fd >= 0 && fstat(m_fd, &held) == 0 && lstat(m_path.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
           held.st_ino == there.st_ino;
}
