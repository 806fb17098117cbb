#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "hid/DescriptorVectors.h"
#include "platform/hid/LinuxHidDevice.h"

namespace brevak {
namespace {

// A datagram socket pair keeps report boundaries as a hidraw node does; closing the far end
// hangs the node up as an unplug does.
class LinuxHidDeviceTest : public ::testing::Test {
protected:
    void Open(bool numbered)
    {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        device_ = std::make_unique<LinuxHidDevice>(fds[0], numbered);
        peer_ = fds[1];
    }
    void TearDown() override
    {
        if (peer_ >= 0)
            ::close(peer_);
    }
    void Send(const Bytes& report)
    {
        ASSERT_EQ(::write(peer_, report.data(), report.size()), ssize_t(report.size()));
    }
    Bytes Read(HidReadStatus expected = HidReadStatus::Ok, int timeoutMs = 2000)
    {
        uint8_t buffer[80];
        const HidReadResult r = device_->ReadInputReport(buffer, sizeof buffer, timeoutMs);
        EXPECT_EQ(r.status, expected);
        return Bytes(buffer, buffer + r.length);
    }

    // Starts a read on its own thread and returns once that thread sleeps in the read's wait:
    // the hook names the thread, /proc tells when it sleeps. Bounded so a broken read fails.
    void StartBlockedRead(int timeoutMs = -1)
    {
        std::atomic<pid_t> tid{0};
        device_->SetWaitHook([&tid] { tid.store(::gettid()); });
        auto done = std::make_shared<std::promise<HidReadResult>>();
        result_ = done->get_future();
        reader_ = std::thread([this, done, timeoutMs] {
            uint8_t buffer[65];
            done->set_value(device_->ReadInputReport(buffer, sizeof buffer, timeoutMs));
        });
        const auto deadline = std::chrono::steady_clock::now() + kBound;
        while (!(tid.load() != 0 && IsSleeping(tid.load()))) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the reader never blocked";
                break;
            }
            std::this_thread::yield();
        }
        device_->SetWaitHook({});
    }
    // The blocked read's outcome; nullopt when it did not end in time (then `unstick` frees the
    // thread so that the test fails instead of hanging).
    std::optional<HidReadResult> FinishRead(const std::function<void()>& unstick)
    {
        std::optional<HidReadResult> got;
        if (result_.wait_for(kBound) == std::future_status::ready)
            got = result_.get();
        else
            unstick();
        reader_.join();
        return got;
    }
    static bool IsSleeping(pid_t tid)
    {
        std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
    }

    static constexpr std::chrono::seconds kBound{20};
    std::unique_ptr<LinuxHidDevice> device_;
    int peer_ = -1;
    std::thread reader_;
    std::future<HidReadResult> result_;
};

TEST_F(LinuxHidDeviceTest, UnnumberedReportsGetAZeroIdInFront)
{
    Open(false);
    Bytes block(64);
    for (int i = 0; i < 64; ++i) block[i] = static_cast<uint8_t>(i + 1);
    Send(block);
    Bytes expected = {0x00};
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(Read(), expected);
}

TEST_F(LinuxHidDeviceTest, NumberedReportsKeepTheirId)
{
    Open(true);
    Send({0x04, 0x01, 0x00, 0x02});
    EXPECT_EQ(Read(), (Bytes{0x04, 0x01, 0x00, 0x02}));
}

TEST_F(LinuxHidDeviceTest, DropPendingInputDiscardsOnlyWhatArrivedBefore)
{
    Open(false);
    Send({0x11});
    Send({0x22});
    Send({0x33});
    device_->DropPendingInput();
    Send({0x44});
    EXPECT_EQ(Read(), (Bytes{0x00, 0x44}));
    EXPECT_TRUE(Read(HidReadStatus::Error, 0).empty());  // nothing else is waiting
}

TEST_F(LinuxHidDeviceTest, CancelReadWakesABlockedReader)
{
    Open(false);
    StartBlockedRead();
    device_->CancelRead();
    const auto result = FinishRead([&] { Send({0x7F}); });
    ASSERT_TRUE(result) << "a cancel did not wake the blocked reader";
    EXPECT_EQ(result->status, HidReadStatus::Cancelled);

    // The cancel is used up: the next report is read normally.
    Send({0x01});
    EXPECT_EQ(Read(), (Bytes{0x00, 0x01}));
}

TEST_F(LinuxHidDeviceTest, CancelBeforeTheReadIsNotLost)
{
    Open(true);
    device_->CancelRead();
    Read(HidReadStatus::Cancelled);
}

TEST_F(LinuxHidDeviceTest, HangUpEndsTheReadAsGone)
{
    Open(true);
    StartBlockedRead();
    ::close(peer_);
    peer_ = -1;
    const auto result = FinishRead([&] { device_->CancelRead(); });
    ASSERT_TRUE(result) << "the hang-up did not wake the blocked reader";
    EXPECT_EQ(result->status, HidReadStatus::Gone);
}

TEST_F(LinuxHidDeviceTest, OutputReportsGoOutIdFirstAndFeatureFailuresAreReported)
{
    Open(false);
    const Bytes report = {0x00, 0x8C, 0x01, 0x02};
    ASSERT_TRUE(device_->WriteOutputReport(report.data(), report.size()));
    uint8_t got[16];
    ASSERT_EQ(::read(peer_, got, sizeof got), 4);
    EXPECT_EQ(Bytes(got, got + 4), report);

    // A node that does not take the hidraw ioctls fails the transfer rather than pretending.
    uint8_t feature[9] = {};
    EXPECT_FALSE(device_->SetFeatureReport(feature, sizeof feature));
    EXPECT_EQ(device_->GetFeatureReport(feature, sizeof feature), -1);
}

}  // namespace
}  // namespace brevak
