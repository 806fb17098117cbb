/*
 * Checks that saving through PosixFileSystem leaves either the whole old file or the whole new
 * one, and how reads and folder creation report errors. A subclass of the real file calls counts
 * the steps of a save and makes a chosen one fail; the first test moves that failure through the
 * whole save and looks at what is left on disk. Each test gets a new folder under /tmp, removed
 * afterwards, so the entry counts see nothing but the test's own files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/fs/FileOps.h"
#include "platform/fs/PosixFileSystem.h"

namespace brevak {
namespace {

namespace fsys = std::filesystem;

// Real calls, except that step number `failAt` (counted from 0) fails with EIO.
class FailingOps : public PosixFileOps {
public:
    // With -1 no step matches, since counting starts at 0, and the object merely counts.
    int failAt = -1;
    int steps = 0;

    int Mode(const std::string& p, unsigned& m) override
    {
        // A failing step returns before the real call, so it has no effect on disk. WriteAll and
        // Close differ: they do some or all of their work and then report the error.
        return Step() ? EIO : PosixFileOps::Mode(p, m);
    }
    int CreateExclusive(const std::string& p, unsigned m, int& fd) override
    {
        return Step() ? EIO : PosixFileOps::CreateExclusive(p, m, fd);
    }
    int WriteAll(int fd, std::string_view b) override
    {
        if (Step()) {  // a torn write: half the bytes reach the temporary file
            // Of the 1885 bytes saved below, 942 are written. The result of this partial write is
            // dropped because EIO is returned in any case.
            PosixFileOps::WriteAll(fd, b.substr(0, b.size() / 2));
            return EIO;
        }
        return PosixFileOps::WriteAll(fd, b);
    }
    int SetMode(int fd, unsigned m) override { return Step() ? EIO : PosixFileOps::SetMode(fd, m); }
    int Sync(int fd) override { return Step() ? EIO : PosixFileOps::Sync(fd); }
    int Close(int fd) override
    {
        // The descriptor is released even when close reports an error, as close(2) does.
        const bool fail = Step();
        const int r = PosixFileOps::Close(fd);
        return fail ? EIO : r;
    }
    int Rename(const std::string& a, const std::string& b) override
    {
        return Step() ? EIO : PosixFileOps::Rename(a, b);
    }
    int SyncFolder(const std::string& f) override
    {
        return Step() ? EIO : PosixFileOps::SyncFolder(f);
    }
    // Cleanup is not a counted step: it must always run.
    int Unlink(const std::string& p) override { return PosixFileOps::Unlink(p); }

private:
    // The number is compared before it is raised, so failAt 0 hits the first call. The count moves
    // on after a hit, so exactly one step fails and later ones work again.
    bool Step() { return steps++ == failAt; }
};

class AtomicWrite : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/brevak-fs-XXXXXX";
        // mkdtemp replaces the X characters in place, which is why the pattern is a writable array
        // and is copied to dir_ only afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/config0.bin";
    }
    void TearDown() override { fsys::remove_all(dir_); }

    std::string Read(const std::string& path)
    {
        std::string bytes;
        // Reads through a file system of its own, so the injected failures and the step count are
        // not touched.
        PosixFileSystem fs;
        EXPECT_TRUE(fs.ReadFile(path, bytes));
        return bytes;
    }
    int EntriesInFolder() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fsys::directory_iterator(dir_)) ++n;
        return n;
    }

    std::string dir_;
    std::string path_;
};

TEST_F(AtomicWrite, InterruptedAfterAnyStepLeavesOldOrNewFile)
{
    // Both contents have the same length, so only the bytes themselves can tell old, new and torn
    // files apart.
    const std::string oldBytes(1885, 'o');
    const std::string newBytes(1885, 'n');
    // Steps of a save over an existing file: mode, create, write, set mode, sync, close,
    // rename, folder sync.
    for (int failAt = 0; failAt < 8; ++failAt) {
        SCOPED_TRACE(failAt);
        PosixFileSystem plain;
        // Every round begins with an undisturbed save of the old bytes, whatever the round before
        // left.
        ASSERT_TRUE(plain.WriteFileAtomic(path_, oldBytes));
        FailingOps ops;
        ops.failAt = failAt;
        PosixFileSystem fs(ops);
        const IoResult r = fs.WriteFileAtomic(path_, newBytes);
        // The save reports failure even at step 7, the folder sync, although the new file is
        // already in place by then. Failure therefore does not mean that the old content is still
        // there.
        EXPECT_FALSE(r);
        EXPECT_EQ(r.code, EIO);
        EXPECT_EQ(r.error, "Input/output error");
        const std::string now = Read(path_);
        // Up to the rename the old file stands; from then on the new one.
        EXPECT_EQ(now, failAt < 7 ? oldBytes : newBytes);
        EXPECT_EQ(EntriesInFolder(), 1) << "temporary file left behind";
    }
    FailingOps ops;
    PosixFileSystem fs(ops);
    EXPECT_TRUE(fs.WriteFileAtomic(path_, newBytes));
    // Ties the loop bound above to the real number of steps. If a save gains a step, this fails
    // and the loop has to be extended with it.
    EXPECT_EQ(ops.steps, 8);
}

TEST_F(AtomicWrite, KeepsPermissionsOfAnExistingFile)
{
    PosixFileSystem fs;
    ASSERT_TRUE(fs.WriteFileAtomic(path_, "old"));
    ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
    ASSERT_TRUE(fs.WriteFileAtomic(path_, "new"));
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries and keeps the permission and
    // special bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Read(path_), "new");
}

TEST_F(AtomicWrite, MissingFolderCreatesNothing)
{
    PosixFileSystem fs;
    const IoResult r = fs.WriteFileAtomic(dir_ + "/gone/config0.bin", "x");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.code, ENOENT);
    EXPECT_EQ(r.error, "No such file or directory");
    // Zero entries means that neither the missing folder nor a temporary file was created.
    EXPECT_EQ(EntriesInFolder(), 0);
}

TEST_F(AtomicWrite, ReadRefusesFilesOverTheCap)
{
    PosixFileSystem fs;
    ASSERT_TRUE(fs.WriteFileAtomic(path_, std::string(100, 'x')));
    std::string bytes;
    EXPECT_TRUE(fs.ReadFile(path_, bytes, 100));
    // The cap is inclusive: 100 bytes pass with a cap of 100 and are refused with 99. The buffer
    // still holds the 100 bytes of the read before, so finding it empty shows that a refused read
    // clears it.
    const IoResult r = fs.ReadFile(path_, bytes, 99);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.code, EFBIG);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(fs.ReadFile(dir_, bytes).code, EISDIR);
}

TEST_F(AtomicWrite, CreatesNestedFolders)
{
    PosixFileSystem fs;
    const std::string nested = dir_ + "/a/b/Brevak-10800dpi/";
    ASSERT_TRUE(fs.CreateDirectories(nested));
    EXPECT_TRUE(fs.IsDirectory(nested));
    ASSERT_TRUE(fs.CreateDirectories(nested));  // existing is fine
    ASSERT_TRUE(fs.WriteFileAtomic(dir_ + "/file", "x"));
    // A regular file stands where a folder is needed, and the error is the system's own code for
    // that.
    EXPECT_EQ(fs.CreateDirectories(dir_ + "/file/sub").code, ENOTDIR);
}

}  // namespace
}  // namespace brevak
