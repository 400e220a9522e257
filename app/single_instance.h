#pragma once

#include <string>

// Marks that a copy of the program runs, for as long as this object lives. Every copy
// that makes one holds the marker, a refused copy included, so a start is refused while
// any copy that saw or made the marker is still alive.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const std::string &name);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    // True when another copy held the marker when this one was made.
    bool alreadyExists() const { return m_alreadyExists; }
    // Why no marker could be made, or empty. Without a marker the program still runs.
    const std::string &error() const { return m_error; }

private:
    bool m_alreadyExists = false;
    std::string m_error;
#ifdef _WIN32
    void *m_mutex = nullptr;
#else
    int m_fd = -1;
#endif
};
