#pragma once

// Failure paths the system itself produces, in a child process: a file size limit (a full
// disk) or an ordinary user's permissions. POSIX systems only.
#ifndef _WIN32
#include <csignal>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `act` in a child after `restrict`; what it said, or "the child failed".
inline std::string inChild(const std::function<void()> &restrict, const std::function<std::string()> &act)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        restrict();
        const std::string said = act();
        const ssize_t written = ::write(pipeEnds[1], said.data(), said.size());
        _exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? said : "the child failed";
}

// A child that may write files of at most `limit` bytes, as a full disk would let it;
// SIGXFSZ is ignored, so that the write fails instead of the process ending.
inline std::string inChildWithFileSizeLimit(rlim_t limit, const std::function<std::string()> &act)
{
    return inChild(
        [limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{limit, limit};
            setrlimit(RLIMIT_FSIZE, &small);
        },
        act);
}

// A child that runs as an ordinary user, whom the file system holds to its permissions
// (root is not), or as the caller when that is not root.
inline std::string inChildWithoutPrivileges(const std::function<std::string()> &act)
{
    constexpr uid_t Nobody = 65534;
    return inChild(
        [] {
            if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0))
                _exit(2);
        },
        act);
}
#endif
