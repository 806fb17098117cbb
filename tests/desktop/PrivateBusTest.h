// A test suite that shares one private session bus; its tests are skipped where no bus starts.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "PrivateBus.h"

namespace brevak {

class PrivateBusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bus_ = std::make_unique<PrivateBus>(); }
    static void TearDownTestSuite() { bus_.reset(); }
    // Suites that set up more call this first and return when IsSkipped().
    void SetUp() override
    {
        if (bus_->Address().empty())
            GTEST_SKIP() << "dbus-run-session could not start a bus";
    }

    static inline std::unique_ptr<PrivateBus> bus_;
};

}  // namespace brevak
