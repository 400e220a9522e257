/*
 * Exercises reading, replacing, appending to and naming files against real files, links and pipes
 * in a temporary folder. Each test sets its files up with plain streams, calls the function under
 * test, then reads the folder back, so both the reported outcome and what is left on disk are
 * checked. Cases that need a file size limit or missing permissions run the call in a child and
 * compare the string it returns. One test forks a second writer and accounts for each version it
 * wrote.
 */
#include "storage/safe_files.h"

#include "child_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#ifndef _WIN32
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace kestrova;
namespace fs = std::filesystem;

namespace {

// The suites are aliases of this one fixture, so they share its set-up and differ in name only.
class Folder : public testing::Test {
protected:
    void SetUp() override
    {
        // The name is made of the seed and the test's name, without the suite's, so tests in
        // different suites need different names to have folders of their own. The same path can
        // come up again in a later run, which is why whatever is there is removed before the
        // folder is made.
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
        // Binary mode keeps "\r\n" as written on each platform. The unnamed stream is closed at
        // the end of this statement, so the bytes are in the file when the helper returns.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as "", the same as an empty one; tests that care about
    // the difference ask pathExists or names() as well.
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
        // A directory iterator promises no order, so the names are sorted to be compared with a
        // fixed list.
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
    // The limit is inclusive: 5 bytes pass at 5 and are TooLarge at 4. A name with nothing behind
    // it is Missing, not Failed.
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
    // notRegularFile names the kind alone; the reading's problem puts the same words before
    // "，不是普通文件".
    EXPECT_EQ(notRegularFile(at("months.csv")), "是文件夹");
}

#ifndef _WIN32

TEST_F(Reading, LinksAreFollowedOnlyWhenAskedAndOtherKindsAreRefusedAtOnce)
{
    write(at("target.csv"), "text");
    fs::create_symlink(at("target.csv"), at("link.csv"));
    fs::create_symlink(at("gone.csv"), at("dangling.csv"));
    // /dev/zero never ends, so it has to be refused for its kind: reading it would only stop at a
    // limit.
    fs::create_symlink("/dev/zero", at("zero.csv"));
    // Opening a FIFO the ordinary way waits for someone at its other end, and nobody is there: a
    // call that did so would hang this test rather than fail it.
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
        // Failed, rather than TooLarge or Missing, shows that the kind decided: the dangling link
        // counts as a link, not as an absent file.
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
    // One generation is kept: "old" takes the place of "older", which is gone afterwards. The list
    // of names shows that no working file stays behind.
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
    // A write through the link would change elsewhere.csv, and a rename over it would turn the
    // link into a file; the checks below rule out both.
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
    // As in the reading test, opening this FIFO would wait for a reader that never comes.
    ASSERT_EQ(mkfifo(at("months.csv").c_str(), 0600), 0);
    EXPECT_EQ(replaceKeepingBackup(at("months.csv"), at("months.csv.bak"), "new").problem,
              "是命名管道（FIFO），不是普通文件，没有写入");
}

namespace {

// Puts the outcome into one string, the form in which the child hands back its result. The problem
// is kept after "saved: " too, so a save that also reported something would not equal the bare
// "saved: ".
std::string saved(const SaveOutcome &outcome) { return (outcome.saved ? "saved: " : "not saved: ") + outcome.problem; }

} // namespace

// The old contents become the backup by a rename, which takes no room: only the new file
// must fit.
TEST_F(Writing, AFullDiskLeavesTheFileAndItsBackupAsTheyWere)
{
    // 300 bytes, written here without the limit, are already over the 200 allowed in the child. A
    // backup made by copying would therefore fail even in the second half, where the new contents
    // are only 100 bytes.
    const std::string old(300, 'o');
    write(at("months.csv"), old);
    write(at("months.csv.bak"), "older");
    const std::string said = inChildWithFileSizeLimit(200, [&] {
        return saved(replaceKeepingBackup(at("months.csv"), at("months.csv.bak"), std::string(4096, 'n')));
    });
    EXPECT_EQ(said, "not saved: 文件超出了系统允许的大小（磁盘已满）");
    EXPECT_EQ(read(at("months.csv")), old);
    EXPECT_EQ(read(at("months.csv.bak")), "older");
    EXPECT_EQ(names(), (std::vector<std::string>{"months.csv", "months.csv.bak"})) << "nothing left";

    // A new file that fits is saved, the old one kept whole as the backup though it would not.
    EXPECT_EQ(
        inChildWithFileSizeLimit(
            200,
            [&] { return saved(replaceKeepingBackup(at("months.csv"), at("months.csv.bak"), std::string(100, 'n'))); }),
        "saved: ");
    EXPECT_EQ(read(at("months.csv")), std::string(100, 'n'));
    EXPECT_EQ(read(at("months.csv.bak")), old);
}

TEST_F(Writing, AnExportThatDoesNotFitLeavesTheOldExport)
{
    write(at("export.csv"), "old");
    // replaceFile keeps no backup and returns its problem as text. Of 5000 bytes 1000 are allowed,
    // so the write breaks off part of the way, and the folder must hold neither a shortened export
    // nor a leftover.
    const std::string said =
        inChildWithFileSizeLimit(1000, [&] { return replaceFile(at("export.csv"), std::string(5000, 'x')); });
    EXPECT_EQ(said, "文件超出了系统允许的大小（磁盘已满）");
    EXPECT_EQ(read(at("export.csv")), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"export.csv"});
}

TEST_F(Writing, AFileOrFolderWithoutPermissionSaysSo)
{
    write(at("private.csv"), "text");
    // With no read bit for anyone, the file can be found but not opened for reading. Permission
    // bits do not hold root back, hence the child without privileges.
    fs::permissions(at("private.csv"), fs::perms::owner_write);
    fs::create_directory(at("locked"));
    // Read and execute without write: names inside can be looked up, so it is the creation of a
    // file that is refused.
    fs::permissions(at("locked"),
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);

    EXPECT_EQ(inChildWithoutPrivileges([&] { return readRegularFile(at("private.csv"), 100, Links::Refuse).problem; }),
              "没有权限");
    EXPECT_EQ(inChildWithoutPrivileges([&] { return replaceFile(at("locked") / "months.csv", "x"); }), "没有权限");
    EXPECT_FALSE(pathExists(at("locked") / "months.csv"));
}

// Another program replaces the file again and again, as sync clients and editors write (a
// new file renamed over it), while saves go on. Each version it writes is seen by a save's
// last look (and taken up, as the user would), kept beside by the save that met it in the
// instant of its replacement, still in place at the end, or replaced by the writer's own
// next version: none is lost to a save.
TEST_F(Writing, AnotherWriterDuringSavesLosesNoVersion)
{
    constexpr int Versions = 1000;
    write(at("months.csv"), "ours-0");
    const pid_t writer = fork();
    if (writer == 0) {
        std::ofstream ownReplaced(at("their-own-replaced.log"));
        for (int n = 1; n <= Versions; ++n) {
            // Each version is finished under another name before it takes the place of months.csv,
            // so a save never meets one half written. The swap needs both names to exist; when
            // months.csv is absent the plain rename below puts the version there.
            write(at("theirs.tmp"), "theirs-" + std::to_string(n));
            // A swap tells the writer what its write replaced.
            if (renameat2(AT_FDCWD, at("theirs.tmp").c_str(), AT_FDCWD, at("months.csv").c_str(), RENAME_EXCHANGE) != 0)
                fs::rename(at("theirs.tmp"), at("months.csv"));
            else if (const std::string replaced = read(at("theirs.tmp")); replaced.rfind("theirs-", 0) == 0)
                ownReplaced << replaced << '\n' << std::flush;
            fs::remove(at("theirs.tmp"));
            usleep(200);
        }
        // _exit keeps the child out of the rest of the test and the fixture's clean-up, which
        // would delete the folder under the parent. It runs no destructors either, so the log
        // relies on the flush after each line.
        _exit(0);
    }

    // What the saving side believes is stored; nullopt stands for no file.
    std::optional<std::string> lastSeen = "ours-0";
    std::vector<std::string> seen;
    // Takes up the version now in place and records it as seen, so that the next save may replace
    // it.
    const auto look = [&] {
        lastSeen = fs::exists(at("months.csv")) ? std::optional(read(at("months.csv"))) : std::nullopt;
        if (lastSeen)
            seen.push_back(*lastSeen);
    };
    int saves = 0;
    int status = 0;
    // Goes on after the writer has ended until the count is a multiple of 20: if the end is
    // noticed with 42 saves counted, 18 more follow. By then waitpid has no child left and returns
    // -1, which still counts as ended.
    for (bool writing = true; writing || saves % 20 != 0; ++saves) {
        const std::string ours = "ours-" + std::to_string(saves + 1);
        // The save may go ahead only over contents equal to lastSeen. With lastSeen "ours-4" and
        // "theirs-9" stored the callback answers false; the loop then looks, records "theirs-9",
        // and the next pass can save over it.
        const SaveOutcome outcome =
            replaceKeepingBackup(at("months.csv"), at("months.csv.bak"), ours,
                                 [&](const std::optional<std::string> &stored) { return stored == lastSeen; });
        if (outcome.changedOutside)
            look();
        else if (outcome.saved)
            lastSeen = ours;
        else
            ADD_FAILURE() << outcome.problem;
        writing = waitpid(writer, &status, WNOHANG) == 0;
    }

    // A version counts as found if it was seen by a look, logged by the writer as replaced by its
    // own next one, or is the whole contents of some file still in the folder, backups and files
    // kept beside included.
    std::set<std::string> found(seen.begin(), seen.end());
    std::istringstream ownReplaced(read(at("their-own-replaced.log")));
    for (std::string line; std::getline(ownReplaced, line);)
        found.insert(line);
    for (const auto &entry : fs::directory_iterator(at("")))
        found.insert(read(entry.path()));
    for (int n = 1; n <= Versions; ++n)
        EXPECT_TRUE(found.count("theirs-" + std::to_string(n))) << "theirs-" << n << " is lost";
    // Neither a finished nor a refused save may leave its working file behind.
    for (const std::string &name : names())
        EXPECT_EQ(name.find(".saving-"), std::string::npos) << name;
    EXPECT_GT(saves, 0);
}

// A folder that cannot be looked into is not a folder whose every name is taken.
TEST_F(Writing, ANameBesideOthersIsNumberedAndAFolderWithoutPermissionSaysSo)
{
    write(at("months.csv.outside-1"), "taken");
    write(at("months.csv.outside-1-2"), "taken");
    // Numbering starts at 2 and is added to the full name: with "-1" and "-1-2" taken the answer
    // is "-1-3". A free name comes back unchanged.
    EXPECT_EQ(unusedPath(at("months.csv.outside-1")).path, at("months.csv.outside-1-3"));
    EXPECT_EQ(unusedPath(at("months.csv.outside-2")).path, at("months.csv.outside-2"));

    fs::create_directory(at("closed"));
    fs::permissions(at("closed"), fs::perms::none);
    // Path and problem are joined by "|" to fit in one string; nothing before the bar means that
    // no path was offered.
    EXPECT_EQ(inChildWithoutPrivileges([&] {
                  const UnusedPath unused = unusedPath(at("closed") / "months.csv.outside-1");
                  return unused.path.string() + "|" + unused.problem;
              }),
              "|没有权限");
    // The clean-up has to look into the folder to remove it, so the owner gets access back first.
    fs::permissions(at("closed"), fs::perms::owner_all);
}

#endif

namespace {

using Appending = Folder;

// Whatever the file holds is what the caller saw.
bool anything(const std::optional<std::string> &) { return true; }

// The problem shows only when the addition was neither made nor stopped by an outside change; a
// text that came with either of those is not compared.
std::string appended(const AppendOutcome &outcome)
{
    return outcome.appended         ? "appended"
           : outcome.changedOutside ? "changed outside"
                                    : "not appended: " + outcome.problem;
}

} // namespace

TEST_F(Appending, TheAdditionFollowsWhatTheCallerSaw)
{
    write(at("practice.csv"), "header\r\n");
    // An absent file arrives as nullopt, which equals no string, so this answers false for it.
    const auto sawHeader = [](const std::optional<std::string> &bytes) { return bytes == "header\r\n"; };
    // On success the outcome carries the whole file as it now stands, not just the addition.
    const AppendOutcome outcome = appendToFile(at("practice.csv"), "round\r\n", 100, sawHeader);
    EXPECT_EQ(appended(outcome), "appended");
    EXPECT_EQ(outcome.contents, "header\r\nround\r\n");
    EXPECT_EQ(read(at("practice.csv")), "header\r\nround\r\n");

    // Another program's version is not added to, nor a file removed brought back.
    EXPECT_EQ(appended(appendToFile(at("practice.csv"), "more\r\n", 100, sawHeader)), "changed outside");
    EXPECT_EQ(read(at("practice.csv")), "header\r\nround\r\n");
    fs::remove(at("practice.csv"));
    // The callback accepts even an absent file here, so the refusal comes from the append itself:
    // it does not create what is missing.
    EXPECT_EQ(appended(appendToFile(at("practice.csv"), "more\r\n", 100, anything)), "changed outside");
    EXPECT_FALSE(pathExists(at("practice.csv")));

    // One byte over the limit of 100, before anything is added.
    write(at("practice.csv"), std::string(101, 'x'));
    EXPECT_EQ(appended(appendToFile(at("practice.csv"), "more\r\n", 100, anything)), "not appended: 文件太大");
    EXPECT_EQ(read(at("practice.csv")), std::string(101, 'x'));
}

#ifndef _WIN32
TEST_F(Appending, ALinkOrFifoIsNeverWrittenThrough)
{
    write(at("elsewhere.csv"), "theirs");
    fs::create_symlink(at("elsewhere.csv"), at("practice.csv"));
    // The callback agrees to everything, so the link alone is the reason for the refusal.
    EXPECT_EQ(appended(appendToFile(at("practice.csv"), "round", 100, anything)),
              "not appended: 是符号链接，不是普通文件");
    EXPECT_EQ(read(at("elsewhere.csv")), "theirs");

    fs::remove(at("practice.csv"));
    ASSERT_EQ(mkfifo(at("practice.csv").c_str(), 0600), 0);
    EXPECT_EQ(appended(appendToFile(at("practice.csv"), "round", 100, anything)),
              "not appended: 是命名管道（FIFO），不是普通文件");
}

// Part of the addition fits: it is taken back, and the file ends where it ended.
TEST_F(Appending, AFullDiskLeavesTheFileAsItWas)
{
    // 300 bytes with room up to 400: 100 of the 200 new ones fit before the write fails. The
    // append's own limit of 1000 is above the full 500, so it plays no part.
    const std::string old(300, 'o');
    write(at("practice.csv"), old);
    EXPECT_EQ(
        inChildWithFileSizeLimit(
            400, [&] { return appended(appendToFile(at("practice.csv"), std::string(200, 'n'), 1000, anything)); }),
        "not appended: 文件超出了系统允许的大小（磁盘已满）");
    EXPECT_EQ(read(at("practice.csv")), old);
    EXPECT_EQ(names(), std::vector<std::string>{"practice.csv"});
}

TEST_F(Appending, AFileWithoutPermissionSaysSo)
{
    write(at("practice.csv"), "header\r\n");
    // Readable but not writable: the existing contents can be looked at, and it is the writing
    // that is refused.
    fs::permissions(at("practice.csv"), fs::perms::owner_read | fs::perms::others_read);
    EXPECT_EQ(inChildWithoutPrivileges([&] { return appended(appendToFile(at("practice.csv"), "x", 100, anything)); }),
              "not appended: 没有权限");
    EXPECT_EQ(read(at("practice.csv")), "header\r\n");
}

// A writer that renames a file of its own over this one while the addition is written: the
// addition went into the file it replaced, which nobody sees, and is not taken for done.
TEST_F(Appending, AFileReplacedDuringTheAdditionIsAChangeFromOutside)
{
    write(at("practice.csv"), "header\r\n");
    write(at("theirs.csv"), "theirs\r\n");
    // The callback runs inside the append, which fixes the moment of the replacement without a
    // second process. As it answers true, only a check made after it can report the change.
    const auto replacedWhileLooking = [&](const std::optional<std::string> &) {
        fs::rename(at("theirs.csv"), at("practice.csv"));
        return true;
    };
    EXPECT_EQ(appended(appendToFile(at("practice.csv"), "round\r\n", 100, replacedWhileLooking)), "changed outside");
    EXPECT_EQ(read(at("practice.csv")), "theirs\r\n");
}
#endif
