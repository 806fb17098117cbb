/*
 * Checks that speed and precision reach the X server's pointer control, read back over a separate
 * connection.
 */
#include <gtest/gtest.h>

#include "desktop/XvfbServer.h"
#include "platform/pointer/X11PointerBackend.h"

namespace brevak {
namespace {

TEST(X11PointerBackendTest, SpeedSetsTheFactorAndPrecisionTheThreshold)
{
    XvfbServer server;
    if (server.DisplayName().empty())
        GTEST_SKIP() << "Xvfb is not available";
    auto backend = X11PointerBackend::Create(server.DisplayName().c_str());
    ASSERT_NE(backend, nullptr);

    struct Case {
        bool precision;
        int speed;
        int threshold;
    };
    for (const Case c : {Case{true, 15, 4}, Case{false, 4, 1}, Case{true, 20, 4}}) {
        SCOPED_TRACE(c.speed);
        // Precision goes first, so the threshold read below also shows that setting the speed left
        // it alone.
        EXPECT_TRUE(backend->SetPointerPrecision(c.precision));
        EXPECT_TRUE(backend->SetPointerSpeed(c.speed));
        int numerator = 0, denominator = 0, threshold = 0;
        server.PointerControl(numerator, denominator, threshold);
        // Compares the ratio, not its terms: speed 15 must give 1.5, whether as 3/2 or 15/10.
        EXPECT_EQ(double(numerator) / denominator, c.speed / 10.0);
        EXPECT_EQ(threshold, c.threshold);
    }
    EXPECT_FALSE(backend->SetDoubleClickTime(500));
    EXPECT_FALSE(backend->SetWheelScrollLines(3));
}

}  // namespace
}  // namespace brevak
