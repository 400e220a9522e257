// The named mutex seen from two processes: this test holds a guard while the probe
// (another process) takes one of the same name.
#include "app/single_instance.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string probePath()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string directory(path, length);
    return directory.substr(0, directory.find_last_of("\\/") + 1) + "instance_probe.exe";
}

// Runs the probe with no input, so it answers and ends at once.
std::string probeAnswer(const std::string &name)
{
    const std::string command = "\"\"" + probePath() + "\" " + name + " < NUL\"";
    FILE *pipe = _popen(command.c_str(), "r");
    if (!pipe)
        return "could not start the probe";
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    _pclose(pipe);
    std::string answer = read ? line : "";
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
        answer.pop_back();
    return answer;
}

} // namespace

TEST(SingleInstanceGuard, AnotherProcessFindsTheNameWhileAGuardHoldsIt)
{
    const std::string name = "KestrovaTest" + std::to_string(GetCurrentProcessId());
    {
        const SingleInstanceGuard first(name);
        ASSERT_EQ(first.error(), "");
        EXPECT_FALSE(first.alreadyExists());
        EXPECT_EQ(probeAnswer(name), "exists");
    }
    EXPECT_EQ(probeAnswer(name), "first");
}
