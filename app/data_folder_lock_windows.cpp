#include "app/data_folder_lock.h"

#include <windows.h>

// The first byte of the lock file locked for this copy alone; Windows drops the lock when
// the handle closes, which it does when the process ends, however it ends.
DataFolderLock::DataFolderLock(const std::filesystem::path &path)
{
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        m_error = "CreateFileW failed with error " + std::to_string(GetLastError());
        return;
    }
    m_file = file;
    OVERLAPPED at{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return;
    if (GetLastError() == ERROR_LOCK_VIOLATION)
        m_heldByAnother = true;
    else
        m_error = "LockFileEx failed with error " + std::to_string(GetLastError());
}

DataFolderLock::~DataFolderLock()
{
    if (m_file)
        CloseHandle(static_cast<HANDLE>(m_file));
}
