/*
 * Checks the local leaderboard on a MemorySettings store: when the authentication answer arrives,
 * and which scores the table keeps for a later service built on the same settings.
 */
#include "engine/services/LeaderboardService.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/storage/Settings.h"

namespace engine {
namespace {

TEST(LocalLeaderboardServiceTest, AuthenticationCallsBackFromTickOnce) {
    MemorySettings settings;
    LocalLeaderboardService leaderboard(settings);
    std::vector<bool> answers;
    leaderboard.Authenticate([&](bool success) { answers.push_back(success); });
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(leaderboard.IsAuthenticated());
    // The first Tick delivers the answer and the second must not repeat it, so answers holds a
    // single true.
    leaderboard.Tick(0.0);
    leaderboard.Tick(0.1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(leaderboard.IsAuthenticated());
}

TEST(LocalLeaderboardServiceTest, TableKeepsTheTenBestDistinctScoresAcrossRuns) {
    MemorySettings settings;
    {
        LocalLeaderboardService leaderboard(settings);
        // 50 comes twice and is listed once, 0 and -5 never enter, and 5 drops out as the eleventh
        // distinct positive score.
        for (int32_t score : {50, 0, -5, 70, 50, 10, 20, 30, 40, 60, 80, 90, 100, 5})
            leaderboard.ReportScore(score);
        EXPECT_EQ(leaderboard.Entries(), (std::vector<int32_t>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
        EXPECT_FALSE(leaderboard.ReportScore(10));  // not better than the lowest of a full table
    }
    // The new service takes 120 in from the settings; with ten scores already kept, 10 falls off
    // the end.
    settings.SetInt("BestScore", 120);
    LocalLeaderboardService nextRun(settings);
    nextRun.ShowLeaderboard();
    EXPECT_TRUE(nextRun.IsLeaderboardShown());
    EXPECT_EQ(nextRun.Entries(), (std::vector<int32_t>{120, 100, 90, 80, 70, 60, 50, 40, 30, 20}));
    nextRun.HideLeaderboard();
    EXPECT_FALSE(nextRun.IsLeaderboardShown());
}

}  // namespace
}  // namespace engine
