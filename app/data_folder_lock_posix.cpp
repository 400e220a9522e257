#include "app/data_folder_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// An open-file-description lock on the lock file's first byte: it belongs to this open
// file alone and is dropped when the process ends, however it ends.
DataFolderLock::DataFolderLock(const std::filesystem::path &path)
{
    m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_error = path.string() + ": " + std::strerror(errno);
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
        m_error = "locking " + path.string() + ": " + std::strerror(errno);
}

DataFolderLock::~DataFolderLock()
{
    if (m_fd >= 0)
        close(m_fd);
}
