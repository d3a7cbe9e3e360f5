/*
 * Feeds points to the score popups for 60 frames, runs 60 more frames without any, and checks the
 * popups in use after each one. The fixture puts the pool and the manager on one object and joins
 * them. The test judges by the popups' text and height, not by the manager's state.
 */
#include "pool/ScoreIncrementDisplayMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pool/Pool.h"
#include "pool/ScoreIncrementOutput.h"
#include "support/SceneFixture.h"

namespace spinfall {
namespace {

class ScoreIncrementDisplayMgrTest : public testing::SceneFixture {
protected:
    void SetUp() override {
        Load([&](engine::Scene& s) {
            engine::GameObject& object = s.CreateObject("Popups");
            object.AddComponent<engine::RectTransform>();
            pool = &object.AddComponent<Pool>();
            pool->size = 40;
            pool->poolPart = [](engine::GameObject& parent) -> IPoolable& {
                auto& popup = parent.scene().CreateObject("Popup", &parent.transform());
                popup.AddComponent<engine::RectTransform>();
                popup.AddComponent<engine::Text>();
                return popup.AddComponent<ScoreIncrementOutput>();
            };
            mgr = &object.AddComponent<ScoreIncrementDisplayMgr>();
            mgr->scoreIncrementPool = pool;
        });
    }

    Pool* pool = nullptr;
    ScoreIncrementDisplayMgr* mgr = nullptr;
};

// A crowd pouring out (a ball a frame, 41 points each) shows a few popups that add up to every point
// and stand apart, instead of a popup a frame piled into one unreadable mass.
TEST_F(ScoreIncrementDisplayMgrTest, APouringCrowdShowsFewPopupsThatAddUpAndStandApart) {
    int shownTotal = 0;
    // Parts already in the sum. Each is read once, in the frame it is first seen in use, so points
    // it shows later would be missing from the total.
    std::vector<const IPoolable*> counted;
    for (int frame = 0; frame < 120; ++frame) {
        if (frame < 60) mgr->AddIncrement(41);
        StepFrames(1);
        for (const IPoolable* part : pool->used) {
            if (std::find(counted.begin(), counted.end(), part) != counted.end()) continue;
            counted.push_back(part);
            // Drops the one character in front of the number; an empty text would throw here.
            shownTotal += std::stoi(part->gameObject().GetComponent<engine::Text>()->text.substr(1));
        }
        std::vector<float> heights;
        for (const IPoolable* part : pool->used)
            heights.push_back(part->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.y);
        // Once sorted, comparing neighbours is enough to keep every pair 90 apart; fewer than two
        // popups pass unchecked.
        std::sort(heights.begin(), heights.end());
        for (size_t i = 1; i < heights.size(); ++i)
            ASSERT_GE(heights[i] - heights[i - 1], 90.0f) << "frame " << frame << ": popups overlap";
    }
    // 60 calls of 41 points make 2460.
    EXPECT_EQ(shownTotal, 60 * 41);
    EXPECT_LE(counted.size(), 5u);
}

}  // namespace
}  // namespace spinfall
