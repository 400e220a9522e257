#include "storage/folder_lock.h"

// Taking, releasing and recognising the lock file are each system's own (folder_lock_*.cpp).

DataFolderLock::DataFolderLock(std::filesystem::path lockFile) : m_path(std::move(lockFile)) { take(); }

DataFolderLock::~DataFolderLock() { release(); }

std::string DataFolderLock::confirm()
{
    if (stillInPlace())
        return {};
    release();
    take();
    if (m_heldByAnother)
        return "另一个副本正在使用这个数据文件夹";
    if (!m_error.empty())
        return "无法锁定数据文件夹（" + m_error + "）";
    return {};
}
