// A disk that misbehaves, preloaded (LD_PRELOAD) into a test's process or its child:
// - every fsync and fdatasync takes KESTROVA_SHIM_FSYNC_MS milliseconds longer, as on a USB
//   stick or a busy hard disk; a test changes it through kestrova_shim_set_fsync_ms;
// - with KESTROVA_SHIM_KILL_AFTER_STEP=N the process is killed (SIGKILL, as kill -9 does)
//   right after the Nth call that renames or links a file: a save cut short at that step.
// Linux only; the C library's own calls do the work.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

std::atomic<int> fsyncDelayMs{-1}; // -1: not read from the environment yet
std::atomic<int> steps{0};

void waitAsTheDiskDoes()
{
    int ms = fsyncDelayMs.load();
    if (ms < 0) {
        const char *given = std::getenv("KESTROVA_SHIM_FSYNC_MS");
        ms = given ? std::atoi(given) : 0;
        fsyncDelayMs.store(ms);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void stepTaken()
{
    const char *killAfter = std::getenv("KESTROVA_SHIM_KILL_AFTER_STEP");
    if (killAfter && steps.fetch_add(1) + 1 == std::atoi(killAfter))
        std::raise(SIGKILL);
}

// The C library's own `name`.
template <typename Call>
Call next(const char *name)
{
    void *call = dlsym(RTLD_NEXT, name);
    if (!call) {
        std::fprintf(stderr, "disk_shim: no %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Call>(call);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void kestrova_shim_set_fsync_ms(int ms) { fsyncDelayMs.store(ms); }

__attribute__((visibility("default"))) int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    waitAsTheDiskDoes();
    return real(fd);
}

__attribute__((visibility("default"))) int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    waitAsTheDiskDoes();
    return real(fd);
}

__attribute__((visibility("default"))) int rename(const char *from, const char *to) noexcept
{
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    const int result = real(from, to);
    stepTaken();
    return result;
}

__attribute__((visibility("default"))) int renameat2(int fromFolder, const char *from, int toFolder, const char *to,
                                                     unsigned int flags) noexcept
{
    static const auto real = next<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    const int result = real(fromFolder, from, toFolder, to, flags);
    stepTaken();
    return result;
}

__attribute__((visibility("default"))) int link(const char *from, const char *to) noexcept
{
    static const auto real = next<int (*)(const char *, const char *)>("link");
    const int result = real(from, to);
    stepTaken();
    return result;
}
}
