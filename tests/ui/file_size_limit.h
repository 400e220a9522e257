#pragma once

// A full disk, as a process limit produces one: POSIX systems only.
#ifndef _WIN32
#include <csignal>

#include <sys/resource.h>

// Runs `action` while this process may write files of at most `bytes` bytes, as a full disk
// would let it; SIGXFSZ is ignored meanwhile, so that a write past it fails. What `action`
// returns.
template <typename Action>
auto withFileSizeLimit(long long bytes, const Action &action)
{
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{static_cast<rlim_t>(bytes), limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    auto result = action();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}
#endif
