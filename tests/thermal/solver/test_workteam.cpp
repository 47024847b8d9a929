// The thread team of a calculation: every task of every loop runs exactly once, whatever the
// team's size, loops follow each other without losing or repeating tasks, and a loop longer
// than one ticket holds is split.
#include "thermal/solver/workteam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

TEST(WorkTeam, EveryTaskOfEveryLoopRunsOnce)
{
    for (int size : {1, 2, 4})
    {
        CWorkTeam team(size);
        EXPECT_EQ(team.GetSize(), size);
        // Many short loops back to back: a thread still leaving one loop must not take a task
        // of the next twice or with the last loop's function.
        for (int loop = 0; loop < 2000; ++loop)
        {
            const int                     count = 1 + loop % 37;
            std::vector<std::atomic<int>> runs(count);
            team.Run(count, [&](int aTask) { runs[aTask].fetch_add(1 + loop, std::memory_order_relaxed); });
            for (int t = 0; t < count; ++t)
                ASSERT_EQ(runs[t].load(), 1 + loop) << "team of " << size << ", loop " << loop << ", task " << t;
        }
        const int                     count = CWorkTeam::kMaxTasks * 2 + 5;
        std::vector<std::atomic<int>> runs(count);
        team.Run(count, [&](int aTask) { runs[aTask].fetch_add(1, std::memory_order_relaxed); });
        int wrong = 0;
        for (int t = 0; t < count; ++t)
            wrong += runs[t].load() != 1;
        EXPECT_EQ(wrong, 0) << "team of " << size << ", a loop of " << count << " tasks";
    }
}
