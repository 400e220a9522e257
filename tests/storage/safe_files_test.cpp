#include "storage/safe_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace kestrova;
namespace fs = std::filesystem;

namespace {

class Folder : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = fs::temp_directory_path() /
                 ("kestrova-storage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    void TearDown() override { fs::remove_all(m_path); }

    fs::path at(const std::string &name) const { return m_path / name; }

    static void write(const fs::path &path, const std::string &bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The names in the folder, so that a test sees a file left behind.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto &entry : fs::directory_iterator(m_path))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    fs::path m_path;
};

using Reading = Folder;
using Writing = Folder;

} // namespace

TEST_F(Reading, ARegularFileUpToTheLimitIsRead)
{
    write(at("a.csv"), "12345");
    const FileRead read = readRegularFile(at("a.csv"), 5, Links::Refuse);
    EXPECT_EQ(read.outcome, FileRead::Outcome::Read);
    EXPECT_EQ(read.bytes, "12345");
    EXPECT_EQ(readRegularFile(at("a.csv"), 4, Links::Refuse).outcome, FileRead::Outcome::TooLarge);
    EXPECT_EQ(readRegularFile(at("none.csv"), 4, Links::Refuse).outcome, FileRead::Outcome::Missing);
}

TEST_F(Reading, AFolderIsRefused)
{
    fs::create_directory(at("months.csv"));
    const FileRead read = readRegularFile(at("months.csv"), 100, Links::Refuse);
    EXPECT_EQ(read.outcome, FileRead::Outcome::Failed);
    EXPECT_EQ(read.problem, "是文件夹，不是普通文件");
    EXPECT_EQ(notRegularFile(at("months.csv")), "是文件夹");
}

#ifndef _WIN32

TEST_F(Reading, LinksAreFollowedOnlyWhenAskedAndOtherKindsAreRefusedAtOnce)
{
    write(at("target.csv"), "text");
    fs::create_symlink(at("target.csv"), at("link.csv"));
    fs::create_symlink(at("gone.csv"), at("dangling.csv"));
    fs::create_symlink("/dev/zero", at("zero.csv"));
    ASSERT_EQ(mkfifo(at("fifo.csv").c_str(), 0600), 0);

    EXPECT_EQ(readRegularFile(at("link.csv"), 100, Links::Follow).bytes, "text");
    const struct {
        const char *name;
        Links links;
        const char *problem;
    } refused[] = {
        {"link.csv", Links::Refuse, "是符号链接，不是普通文件"},
        {"dangling.csv", Links::Refuse, "是符号链接，不是普通文件"},
        {"zero.csv", Links::Follow, "是设备，不是普通文件"},
        {"fifo.csv", Links::Refuse, "是命名管道（FIFO），不是普通文件"},
        {"fifo.csv", Links::Follow, "是命名管道（FIFO），不是普通文件"},
    };
    for (const auto &c : refused) {
        const FileRead read = readRegularFile(at(c.name), std::size_t{1024} * 1024, c.links);
        EXPECT_EQ(read.outcome, FileRead::Outcome::Failed) << c.name;
        EXPECT_EQ(read.problem, c.problem) << c.name;
    }
    EXPECT_EQ(notRegularFile(at("dangling.csv")), "是符号链接");
    EXPECT_EQ(notRegularFile(at("fifo.csv")), "是命名管道（FIFO）");
}

#endif

TEST_F(Writing, AReplacementKeepsTheOldContentsAsTheBackup)
{
    write(at("months.csv"), "old");
    write(at("months.csv.bak"), "older");
    const SaveOutcome outcome = replaceKeepingBackup(at("months.csv"), at("months.csv.bak"), "new");
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.problem, "");
    EXPECT_EQ(read(at("months.csv")), "new");
    EXPECT_EQ(read(at("months.csv.bak")), "old");
    EXPECT_EQ(names(), (std::vector<std::string>{"months.csv", "months.csv.bak"}));

    EXPECT_TRUE(replaceKeepingBackup(at("first.csv"), at("first.csv.bak"), "one").saved);
    EXPECT_EQ(read(at("first.csv")), "one");
    EXPECT_FALSE(pathExists(at("first.csv.bak"))) << "nothing to keep from a file that was not there";
}

#ifndef _WIN32

TEST_F(Writing, ALinkOrFifoInTheFilesPlaceIsNeverWrittenThrough)
{
    write(at("elsewhere.csv"), "theirs");
    fs::create_symlink(at("elsewhere.csv"), at("months.csv"));
    SaveOutcome outcome = replaceKeepingBackup(at("months.csv"), at("months.csv.bak"), "new");
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.problem, "是符号链接，不是普通文件，没有写入");
    EXPECT_EQ(read(at("elsewhere.csv")), "theirs");
    EXPECT_TRUE(fs::is_symlink(at("months.csv")));

    fs::remove(at("months.csv"));
    fs::create_symlink(at("created.csv"), at("months.csv"));
    EXPECT_FALSE(replaceKeepingBackup(at("months.csv"), at("months.csv.bak"), "new").saved);
    EXPECT_FALSE(pathExists(at("created.csv"))) << "a dangling link's target is not created";

    fs::remove(at("months.csv"));
    ASSERT_EQ(mkfifo(at("months.csv").c_str(), 0600), 0);
    EXPECT_EQ(replaceKeepingBackup(at("months.csv"), at("months.csv.bak"), "new").problem,
              "是命名管道（FIFO），不是普通文件，没有写入");
}

namespace {

// Runs `act` in a child process, after `restrict` there; gives back what `act` said.
std::string inChild(const std::function<void()> &restrict, const std::function<std::string()> &act)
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
std::string inChildWithFileSizeLimit(rlim_t limit, const std::function<std::string()> &act)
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
std::string inChildWithoutPrivileges(const std::function<std::string()> &act)
{
    constexpr uid_t Nobody = 65534;
    return inChild(
        [] {
            if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0))
                _exit(2);
        },
        act);
}

std::string saved(const SaveOutcome &outcome) { return (outcome.saved ? "saved: " : "not saved: ") + outcome.problem; }

} // namespace

TEST_F(Writing, AFullDiskLeavesTheFileAndItsBackupAsTheyWere)
{
    const std::string old(300, 'o');
    const struct {
        const char *name;
        std::size_t newSize;
    } cases[] = {
        {"the new file does not fit", 4096}, {"the copy of the old file does not fit", 100}, // the new one would
    };
    for (const auto &c : cases) {
        write(at("months.csv"), old);
        write(at("months.csv.bak"), "older");
        const std::string said = inChildWithFileSizeLimit(200, [&] {
            return saved(replaceKeepingBackup(at("months.csv"), at("months.csv.bak"), std::string(c.newSize, 'n')));
        });
        EXPECT_EQ(said, "not saved: 文件超出了系统允许的大小（磁盘已满）") << c.name;
        EXPECT_EQ(read(at("months.csv")), old) << c.name;
        EXPECT_EQ(read(at("months.csv.bak")), "older") << c.name;
        EXPECT_EQ(names(), (std::vector<std::string>{"months.csv", "months.csv.bak"})) << c.name << ": nothing left";
    }
}

TEST_F(Writing, AnExportThatDoesNotFitLeavesTheOldExport)
{
    write(at("export.csv"), "old");
    const std::string said =
        inChildWithFileSizeLimit(1000, [&] { return replaceFile(at("export.csv"), std::string(5000, 'x')); });
    EXPECT_EQ(said, "文件超出了系统允许的大小（磁盘已满）");
    EXPECT_EQ(read(at("export.csv")), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"export.csv"});
}

TEST_F(Writing, AFileOrFolderWithoutPermissionSaysSo)
{
    write(at("private.csv"), "text");
    fs::permissions(at("private.csv"), fs::perms::owner_write);
    fs::create_directory(at("locked"));
    fs::permissions(at("locked"),
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);

    EXPECT_EQ(inChildWithoutPrivileges([&] { return readRegularFile(at("private.csv"), 100, Links::Refuse).problem; }),
              "没有权限");
    EXPECT_EQ(inChildWithoutPrivileges([&] { return replaceFile(at("locked") / "months.csv", "x"); }), "没有权限");
    EXPECT_FALSE(pathExists(at("locked") / "months.csv"));
}

#endif
