// A slow disk for any program it is preloaded into (LD_PRELOAD): every fsync and fdatasync
// takes KESTROVA_SLOW_FSYNC_MS milliseconds more before the C library's own runs.
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

void waitAsASlowDisk()
{
    static const long delayMs = [] {
        const char *set = std::getenv("KESTROVA_SLOW_FSYNC_MS");
        return set ? std::strtol(set, nullptr, 10) : 0L;
    }();
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
}

using Sync = int (*)(int);

Sync systemCall(const char *name) { return reinterpret_cast<Sync>(dlsym(RTLD_NEXT, name)); }

} // namespace

extern "C" int fsync(int fd)
{
    static const Sync system = systemCall("fsync");
    waitAsASlowDisk();
    return system(fd);
}

extern "C" int fdatasync(int fd)
{
    static const Sync system = systemCall("fdatasync");
    waitAsASlowDisk();
    return system(fd);
}
