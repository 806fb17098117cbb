// The real file system's refusals and the data folder's locks: FIFOs are never waited on, a
// symbolic link survives a save, and temporary files of killed saves do not pile up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/fs/DataFolderLock.h"
#include "platform/fs/PosixFileSystem.h"

namespace brevak {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Gives each test a fresh root with the data folder one level below it, so that links can lead out
// of the data folder and still stay within what the destructor removes.
class FolderSafety : public testing::Test {
protected:
    FolderSafety()
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/brevak-folder-XXXXXX";
        root_ = ::mkdtemp(name);
        // The closing slash is relied on: the tests append file names directly.
        folder_ = root_ + "/data/";
        fs::create_directories(folder_);
    }
    ~FolderSafety() override { fs::remove_all(root_); }

    // Returns the whole file unchanged. A file that cannot be opened gives an empty string, so
    // comparing with known text also shows that it exists.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A pid that no process has: a child that has ended and been reaped.
    static int DeadPid()
    {
        // The child leaves through _exit, so it runs none of the test program's cleanup. Until
        // waitpid has collected it, its pid would still belong to a zombie and could look alive.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }

    std::string root_;
    std::string folder_;
};

TEST_F(FolderSafety, NonRegularFilesAreRefusedWithoutWaiting)
{
    const std::string fifo = folder_ + "config0.bin";
    // Nobody opens this FIFO for writing, so an ordinary blocking open for reading would hang the
    // test here instead of failing it. /dev/zero covers the other trap, a read that never reaches
    // an end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    PosixFileSystem files;
    std::string bytes;
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        const IoResult r = files.ReadFile(path, bytes);
        EXPECT_FALSE(r) << path;
        EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
        EXPECT_EQ(r.path, path);
        // The flag is set although nothing was read, so it must not be taken for success.
        EXPECT_TRUE(r.read);
    }
}

TEST_F(FolderSafety, SavesNeverReplaceADeviceOrAFifo)
{
    const std::string device = root_ + "/device";
    // Creating a device node usually needs privileges. Without them the device case is left out
    // and the FIFO cases still run.
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    ASSERT_EQ(::mkfifo((root_ + "/fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder_ + "str1.ini").c_str(), 0600), 0);
    // A relative target is resolved from the link's own folder, so this leads from data/ to the
    // FIFO in the root.
    fs::create_symlink("../fifo", folder_ + "str0.ini");
    if (haveDevice)
        fs::create_symlink(device, folder_ + "config0.bin");
    struct Case {
        std::string path;  // what is saved
        std::string node;  // what must stay as it is
        const char* kind;
    };
    // One FIFO is reached through a link and the other lies in the data folder itself, so both the
    // followed and the direct path are covered.
    std::vector<Case> cases = {{folder_ + "str0.ini", root_ + "/fifo", "a FIFO"},
                               {folder_ + "str1.ini", folder_ + "str1.ini", "a FIFO"}};
    if (haveDevice)
        cases.push_back({folder_ + "config0.bin", device, "a character device"});
    PosixFileSystem files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const IoResult r = files.WriteFileAtomic(c.path, "new");
        EXPECT_FALSE(r);
        // The error names the path the caller gave, not the target behind the link.
        EXPECT_EQ(r.path, c.path);
        EXPECT_NE(r.error.find(c.kind), std::string::npos) << r.error;
        // symlink_status looks at the node itself. A save that renamed its temporary file over it
        // would have left a regular file here.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(c.node)));
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(root_ + "/fifo")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ + "str0.ini")));
    EXPECT_TRUE(!haveDevice || fs::is_character_file(fs::symlink_status(device)));
    // Nothing was left behind either.
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
}

TEST_F(FolderSafety, SavingThroughASymlinkKeepsTheLink)
{
    fs::create_directories(root_ + "/dotfiles");
    std::ofstream(root_ + "/dotfiles/str0.ini") << "old";
    ::chmod((root_ + "/dotfiles/str0.ini").c_str(), 0640);
    // The save goes from again.ini to data/str0.ini and on to dotfiles/str0.ini. Only that last
    // file may be replaced; a rename over either link would cut the data folder off from it.
    fs::create_symlink("../dotfiles/str0.ini", folder_ + "str0.ini");
    // A link to a link is followed to the end.
    fs::create_symlink("str0.ini", folder_ + "again.ini");

    PosixFileSystem files;
    ASSERT_TRUE(files.WriteFileAtomic(folder_ + "again.ini", "new"));
    EXPECT_TRUE(fs::is_symlink(folder_ + "str0.ini"));
    EXPECT_TRUE(fs::is_symlink(folder_ + "again.ini"));
    EXPECT_EQ(Read(root_ + "/dotfiles/str0.ini"), "new");
    // Still 0640, the mode set above: replacing the file must not give it the mode of a newly made
    // one.
    EXPECT_EQ(fs::status(root_ + "/dotfiles/str0.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A single entry means that the temporary file made beside the target is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ + "/dotfiles"), {}), 1);
}

TEST_F(FolderSafety, WriterLockRemovesOnlyStaleTemporaryFiles)
{
    const std::string dead = std::to_string(DeadPid());
    const std::string stale[] = {".config0.bin.tmp-" + dead + "-3-0",
                                 ".str2.ini.tmp-" + dead + "-0-1"};
    // Each name misses one condition for removal: the first has a living pid, the second lacks the
    // two numbers after the pid, and the third lacks the leading dot.
    const std::string kept[] = {
        ".config1.bin.tmp-" + std::to_string(::getppid()) + "-0-0",  // its writer still runs
        ".notes.tmp-" + dead,                                        // not one of ours
        "config0.bin.tmp-" + dead + "-0-0",
    };
    // The arrays differ in length, so spans are needed to put them in one list.
    for (const auto& names :
         {std::span<const std::string>(stale), std::span<const std::string>(kept)})
        for (const std::string& name : names) std::ofstream(folder_ + name) << "x";

    DataFolderLock lock(folder_);
    LockHolder holder;
    // Taking the writer lock is what clears the stale files. A wait of 0 is enough, as nobody else
    // holds it.
    ASSERT_TRUE(lock.LockWriter(milliseconds(0), holder));
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(folder_ + name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder_ + name)) << name;
    lock.UnlockWriter();
}

// A save through a link leaves its temporary file beside the link's target, in another folder:
// there, only those named after the target are the data folder's to remove.
TEST_F(FolderSafety, WriterLockRemovesStaleFilesBesideALinksTarget)
{
    const std::string dead = std::to_string(DeadPid());
    const std::string elsewhere = root_ + "/elsewhere/";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere + "config3.bin") << "x";
    fs::create_symlink(elsewhere + "config3.bin", folder_ + "config3.bin");
    const std::string stale = elsewhere + ".config3.bin.tmp-" + dead + "-0-0";
    // It has the same form and the same dead pid as the stale file. Only its name differs, and no
    // link in the data folder leads to a letter.txt.
    const std::string notOurs = elsewhere + ".letter.txt.tmp-" + dead + "-0-0";
    std::ofstream(stale) << "x";
    std::ofstream(notOurs) << "x";

    DataFolderLock lock(folder_);
    LockHolder holder;
    ASSERT_TRUE(lock.LockWriter(milliseconds(0), holder));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(notOurs));
    EXPECT_TRUE(fs::exists(elsewhere + "config3.bin"));
    lock.UnlockWriter();
}

// The locks are seen across processes, with the holder named; a nested writer lock only counts.
TEST_F(FolderSafety, LocksNameTheirHolder)
{
    // The child writes to this pipe once it has tried both locks, so the parent cannot look too
    // early. It sends '1' only when it got both, then pauses and keeps them until it is killed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        DataFolderLock lock(folder_);
        LockHolder holder;
        const bool ok = lock.HoldRunLock(holder) && lock.LockWriter(milliseconds(0), holder);
        const char byte = ok ? '1' : '0';
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, '1');

    DataFolderLock lock(folder_);
    EXPECT_EQ(lock.RunLockHolder().pid, child);
    LockHolder holder;
    EXPECT_FALSE(lock.HoldRunLock(holder));
    EXPECT_EQ(holder.pid, child);
    // Waits up to 100 ms for a lock that will not come free, then fails with the holder's pid in
    // both the holder and the message.
    const IoResult writer = lock.LockWriter(milliseconds(100), holder);
    EXPECT_FALSE(writer);
    EXPECT_EQ(holder.pid, child);
    EXPECT_NE(writer.error.find("(pid " + std::to_string(child) + ")"), std::string::npos);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL gave the child no chance to unlock, so its locks ended with the process. Having
    // waited for it first, the parent can count on that; pid 0 means no holder.
    EXPECT_EQ(lock.RunLockHolder().pid, 0);
    ASSERT_TRUE(lock.LockWriter(milliseconds(0), holder));
    ASSERT_TRUE(lock.LockWriter(milliseconds(0), holder));
    lock.UnlockWriter();
    // Two locks need two unlocks: the first only lowers the count, and the second lets go.
    EXPECT_TRUE(lock.HoldsWriter());
    lock.UnlockWriter();
    EXPECT_FALSE(lock.HoldsWriter());
}

}  // namespace
}  // namespace brevak
