#include "app/single_instance.h"

#include <windows.h>

namespace {

std::wstring toWide(const std::string &text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

} // namespace

// A named mutex asked for with initial ownership; every copy that opens it keeps a
// handle until it ends, so the name exists while any of them runs.
SingleInstanceGuard::SingleInstanceGuard(const std::string &name)
{
    m_mutex = CreateMutexW(nullptr, TRUE, toWide(name).c_str());
    m_alreadyExists = GetLastError() == ERROR_ALREADY_EXISTS;
    if (!m_mutex)
        m_error = "CreateMutexW failed with error " + std::to_string(GetLastError());
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (m_mutex) {
        ReleaseMutex(m_mutex);
        CloseHandle(m_mutex);
    }
}
