/*
 * Holds the folder through an open handle with a locked byte; m_file is null while nothing is
 * held. take() overwrites m_file, so confirm() calls release() first. stillInPlace() compares the
 * held handle with the file now at the path.
 */
#include "storage/folder_lock.h"

#include <windows.h>

// The first byte of the lock file locked for this copy alone; Windows drops the lock when
// the handle closes, which it does when the process ends, however it ends.
void DataFolderLock::take()
{
    m_heldByAnother = false;
    m_error.clear();
    // Sharing everything lets a second copy open the file too and fail at the lock instead, which
    // is how it learns that another holds the folder.
    const HANDLE file = CreateFileW(m_path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        m_error = "CreateFileW failed with error " + std::to_string(GetLastError());
        return;
    }
    m_file = file;
    OVERLAPPED at{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return;
    // The error is read before release(), as CloseHandle may change it.
    if (GetLastError() == ERROR_LOCK_VIOLATION)
        m_heldByAnother = true;
    else
        m_error = "LockFileEx failed with error " + std::to_string(GetLastError());
    release();
}

void DataFolderLock::release()
{
    if (m_file)
        CloseHandle(static_cast<HANDLE>(m_file));
    m_file = nullptr;
}

namespace {

bool sameFile(HANDLE one, HANDLE other)
{
    // A file index is sure to identify a file only while it is open, so both handles stay open
    // here.
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    return GetFileInformationByHandle(one, &a) && GetFileInformationByHandle(other, &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

} // namespace

bool DataFolderLock::stillInPlace() const
{
    if (!m_file)
        return false;
    // OPEN_EXISTING keeps the check from creating a deleted lock file anew.
    const HANDLE there = CreateFileW(m_path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (there == INVALID_HANDLE_VALUE)
        return false;
    const bool same = sameFile(static_cast<HANDLE>(m_file), there);
    CloseHandle(there);
    return same;
}
