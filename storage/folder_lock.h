#pragma once

#include <filesystem>
#include <string>

// Keeps other copies of the program off a data folder for as long as this object lives: the
// folder's lock file (its name is the data folder's to give), locked the way the
// single-instance marker is, so two copies with different homes or runtime folders (a
// shared profile, a second login) never both write the same months. The lock vanishes with
// the process, even after a crash.
class DataFolderLock {
public:
    explicit DataFolderLock(std::filesystem::path lockFile);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    // True when another copy holds the folder.
    bool heldByAnother() const { return m_heldByAnother; }
    // Why the folder could not be locked, or empty.
    const std::string &error() const { return m_error; }

    // Before a write: whether this copy still holds the folder. A lock file deleted or
    // replaced meanwhile (the folder removed and restored) is taken afresh; the problem, in
    // a few words of Chinese, when it cannot be or another copy took it first.
    std::string confirm();

private:
    void take();
    void release();
    // Whether the file at the lock's path is the one this copy holds.
    bool stillInPlace() const;

    std::filesystem::path m_path;
    bool m_heldByAnother = false;
    std::string m_error;
#ifdef _WIN32
    void *m_file = nullptr;
#else
    int m_fd = -1;
#endif
};
