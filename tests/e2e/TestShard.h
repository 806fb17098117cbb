// The share of a long test that this run takes: CTest runs shards of it side by side, each with
// BREVAK_TEST_SHARD (1..count) and BREVAK_TEST_SHARDS; one shard of one without them.
#pragma once

#include <QByteArray>
#include <QMetaMethod>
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
        return Takes(FunctionOrdinal(*test.metaObject(), function));
    }

private:
    // The function's place among the test's own functions, as Qt Test finds them (private slots
    // without parameters, other than the fixtures and the data tables): a method's index would
    // count those too and leave some shards with two functions and others with none.
    static int FunctionOrdinal(const QMetaObject& meta, const char* function)
    {
        int ordinal = 0;
        for (int i = 0; i < meta.methodCount(); ++i) {
            const QMetaMethod m = meta.method(i);
            const QByteArray name = m.name();
            if (m.methodType() != QMetaMethod::Slot || m.access() != QMetaMethod::Private ||
                m.parameterCount() != 0 || name.endsWith("_data") || name == "init" ||
                name == "cleanup" || name == "initTestCase" || name == "cleanupTestCase")
                continue;
            if (name == function)
                return ordinal;
            ++ordinal;
        }
        return 0;  // not a test function of its own: the first shard runs it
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

// In a Qt test's init(): skips the test functions that are other shards'.
#define BREVAK_SKIP_OTHER_SHARDS()                                                                \
    do {                                                                                          \
        if (!::brevak::e2e::CurrentShard().TakesFunction(*this, QTest::currentTestFunction()))    \
            QSKIP("another shard's test");                                                        \
    } while (false)
