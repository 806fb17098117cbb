// The share of a long test that this run takes: CTest runs shards of it side by side, each with
// BREVAK_TEST_SHARD (1..count) and BREVAK_TEST_SHARDS; one shard of one without them.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QtGlobal>
#include <algorithm>

namespace brevak::e2e {

struct TestShard {
    int index = 1;
    int count = 1;
    // Whether the item-th piece of work (0-based) is this shard's.
    bool Takes(int item) const { return item % count == index - 1; }
    // Whether test function `function` of `test` (QTest::currentTestFunction()) is this
    // shard's: a function a shard.
    bool TakesFunction(const QObject& test, const char* function) const
    {
        return Takes(test.metaObject()->indexOfMethod(QByteArray(function) + "()"));
    }
};

inline TestShard CurrentShard()
{
    TestShard shard;
    shard.count = std::max(1, qEnvironmentVariableIntValue("BREVAK_TEST_SHARDS"));
    shard.index = std::clamp(qEnvironmentVariableIntValue("BREVAK_TEST_SHARD"), 1, shard.count);
    return shard;
}

}  // namespace brevak::e2e
