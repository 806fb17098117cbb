// The queue's rules on their own: binding to a line, newer switches overtaking older ones, the
// bound on what waits, and a caller that left.
#include <gtest/gtest.h>

#include "services/JobQueue.h"

namespace brevak {
namespace {

using Kind = JobQueue::Kind;

std::vector<int> Lines(const std::vector<JobQueue::Job>& jobs)
{
    std::vector<int> lines;
    for (const JobQueue::Job& j : jobs) lines.push_back(j.line);
    return lines;
}

TEST(JobQueueTest, JobsAreBoundToTheLineCurrentWhenAccepted)
{
    JobQueue q;
    // Line 1 current, a switch to 3 waiting: the Reset asked now is line 1's.
    ASSERT_EQ(q.Accept(Kind::Switch, 0, ":1.5", 2).admission, JobQueue::Admission::Accepted);
    const JobQueue::Admitted reset = q.Accept(Kind::Reset, 0, ":1.6");
    EXPECT_EQ(reset.job.line, 0);
    EXPECT_TRUE(reset.superseded.empty());
    const JobQueue::Admitted change = q.Accept(Kind::Change, 0, ":1.7", 4);
    EXPECT_EQ(change.job.line, 4);

    // Taken in order; the line stays what it was bound to however the others run.
    EXPECT_EQ(q.Start()->line, 2);
    EXPECT_FALSE(q.Start().has_value()) << "one job at a time";
    q.Finish();
    const auto next = q.Start();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->kind, Kind::Reset);
    EXPECT_EQ(next->line, 0);
    EXPECT_EQ(next->id, reset.job.id);
}

TEST(JobQueueTest, TheNewestSwitchOvertakesTheWaitingOnes)
{
    JobQueue q;
    q.Accept(Kind::Switch, 0, ":1.1", 1);
    q.Start();  // running: it is not overtaken
    q.Accept(Kind::Switch, 1, ":1.2", 2);
    q.Accept(Kind::Apply, 1, ":1.3");
    q.Accept(Kind::Switch, 1, "", 3);
    const JobQueue::Admitted last = q.Accept(Kind::Switch, 1, ":1.4", 5);
    EXPECT_EQ(Lines(last.superseded), (std::vector<int>{3})) << "3 overtook 2 already";
    EXPECT_EQ(q.Waiting(), 2u);
    q.Finish();
    EXPECT_EQ(q.Start()->kind, Kind::Apply);
    q.Finish();
    EXPECT_EQ(q.Start()->line, 5);
}

TEST(JobQueueTest, AChangeThatSwitchesOvertakesAndIsOvertakenLikeASwitch)
{
    JobQueue q;
    q.Accept(Kind::Switch, 0, ":1.1", 2);
    q.Accept(Kind::Change, 0, ":1.2");  // a set: it stays
    const JobQueue::Admitted files = q.Accept(Kind::Change, 0, ":1.3", 4, true);
    EXPECT_EQ(Lines(files.superseded), (std::vector<int>{2}));
    const JobQueue::Admitted hotkey = q.Accept(Kind::Switch, 0, ":1.4", 1);
    ASSERT_EQ(hotkey.superseded.size(), 1u);
    EXPECT_EQ(hotkey.superseded[0].id, files.job.id);
    EXPECT_EQ(q.Waiting(), 2u);
}

TEST(JobQueueTest, ManySwitchesLeaveOneUpload)
{
    JobQueue q;
    std::size_t superseded = 0;
    for (int i = 0; i < 200; ++i) {
        const JobQueue::Admitted a = q.Accept(Kind::Switch, 0, ":1." + std::to_string(i), i % 6);
        ASSERT_EQ(a.admission, JobQueue::Admission::Accepted) << i;
        superseded += a.superseded.size();
    }
    EXPECT_EQ(superseded, 199u);
    EXPECT_EQ(q.Waiting(), 1u);
}

TEST(JobQueueTest, TheBoundRefusesAtOnceButASwitchThatMergesFits)
{
    JobQueue q(3);
    q.Accept(Kind::Apply, 0, ":1.1");
    q.Accept(Kind::Change, 0, ":1.2");
    q.Accept(Kind::Switch, 0, ":1.3", 2);
    const JobQueue::Admitted full = q.Accept(Kind::Reset, 0, ":1.4");
    EXPECT_EQ(full.admission, JobQueue::Admission::QueueFull);
    EXPECT_EQ(full.job.id, 0u);
    EXPECT_EQ(q.Waiting(), 3u);
    // It takes the place of the switch it overtakes.
    const JobQueue::Admitted merged = q.Accept(Kind::Switch, 0, ":1.5", 4);
    EXPECT_EQ(merged.admission, JobQueue::Admission::Accepted);
    EXPECT_EQ(Lines(merged.superseded), (std::vector<int>{2}));
    EXPECT_EQ(q.Waiting(), 3u);
    // A running job does not count against the bound.
    q.Start();
    EXPECT_EQ(q.Accept(Kind::Reload, 0, ":1.6").admission, JobQueue::Admission::Accepted);
}

TEST(JobQueueTest, ACallerThatLeftLosesItsWaitingJobsButNotTheRunningOne)
{
    JobQueue q;
    q.Accept(Kind::Apply, 0, ":1.1");
    q.Accept(Kind::Switch, 0, ":1.2", 3);
    q.Accept(Kind::Change, 0, ":1.1");
    q.Accept(Kind::Reset, 0, ":1.3");
    EXPECT_EQ(q.Start()->caller, ":1.1");
    const std::vector<JobQueue::Job> dropped = q.Drop(":1.1");
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].kind, Kind::Change);
    EXPECT_TRUE(q.Holds(":1.1")) << "its running job finishes";
    EXPECT_TRUE(q.Drop(":1.9").empty());
    q.Finish();
    EXPECT_FALSE(q.Holds(":1.1"));
    EXPECT_EQ(q.Start()->caller, ":1.2");
    q.Finish();
    EXPECT_EQ(q.Start()->caller, ":1.3");
    q.Finish();
    EXPECT_FALSE(q.Start().has_value());
}

}  // namespace
}  // namespace brevak
