#include "planner/PlanTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsSettings.h"
#include "maze/LevelCatalogue.h"
#include "planner/LegProbe.h"
#include "planner/RouteMap.h"

namespace spinfall {
namespace {

// Runs a task in slices of the budget it was made with; the slices it took.
template <class T>
int RunPausing(PlanTask<T>& task, PlanBudget& tiny) {
    int slices = 1;
    while (!task.Step(tiny)) ++slices;
    return slices;
}

// A generated maze whose way out turns back and forth, and the cells and spins planned from.
const std::vector<WallPiece>& Walls() {
    static const std::vector<WallPiece> walls = GenerateLevelLayout(35, 2).pieces;
    return walls;
}

// Planning paused at every pause point and taken up again gives just what planning at once gives:
// the map, the ways out, the steps-out map and the probe's play, also for a map that took over
// another's buffers.
TEST(PlanTaskTest, PlanningInSlicesGivesWhatPlanningAtOnceGives) {
    const RouteMap whole(Walls(), 0.25f);
    PlanBudget tiny(1e-9);  // always spent: the planning pauses at every pause point
    PlanTask<std::unique_ptr<RouteMap>> make = RouteMap::Make(Walls(), 0.25f, tiny);
    EXPECT_GT(RunPausing(make, tiny), 100);
    std::unique_ptr<RouteMap> sliced = std::move(make.result());
    ASSERT_EQ(sliced->width(), whole.width());
    ASSERT_EQ(sliced->height(), whole.height());

    // A third map takes over the buffers of one that has searched and built its steps-out map.
    auto recycled = std::make_unique<RouteMap>(Walls(), 0.25f);
    RouteMap donor(Walls(), 0.25f);
    (void)donor.WayOut(donor.FreeCellNear({0, 0}), 0);
    (void)donor.StepsOut(donor.FreeCellNear({0, 0}), 0);
    recycled->TakeBuffersOf(donor);

    PlanTask<bool> prepare = sliced->PrepareStepsOut(tiny);
    EXPECT_GT(RunPausing(prepare, tiny), 100);

    int compared = 0;
    PlanTask<std::optional<std::vector<int8_t>>> search;
    for (int cell = 0; cell < whole.width() * whole.height(); cell += 211) {
        if (whole.FreeCellNear(whole.CentreOf(cell)) != cell || whole.CellDistance(cell) <= 0) continue;
        ASSERT_EQ(sliced->CellDistance(cell), whole.CellDistance(cell));
        for (const float spin : {0.0f, 130.0f}) {
            SCOPED_TRACE(testing::Message() << "cell " << cell << " at " << spin);
            bool out = false, slicedOut = false;
            const std::optional<std::vector<int8_t>> way = whole.WayOut(cell, spin, 0, 20000, true, &out);
            search = sliced->WayOutTask(cell, spin, tiny, 0, 20000, true,
                                        &slicedOut);  // a task in place of one done
            RunPausing(search, tiny);
            EXPECT_EQ(search.result(), way);
            EXPECT_EQ(slicedOut, out);
            EXPECT_EQ(recycled->WayOut(cell, spin, 0, 20000), whole.WayOut(cell, spin, 0, 20000));
            EXPECT_EQ(sliced->StepsOut(cell, spin), whole.StepsOut(cell, spin));
            EXPECT_EQ(recycled->StepsOut(cell, spin), whole.StepsOut(cell, spin));
            ++compared;
        }
    }
    EXPECT_GT(compared, 20);

    LegProbe probe(Walls(), 0.3f, engine::PhysicsSettings{});
    LegProbe::Leg leg;
    leg.fromDegrees = 0;
    leg.toDegrees = 40;
    const glm::vec2 start = whole.CentreOf(whole.FreeCellNear({0, 0}));
    const LegProbe::Outcome atOnce = probe.Play(start, {0, 0}, leg, whole);
    PlanTask<LegProbe::Outcome> play = probe.PlayTask(start, {0, 0}, leg, whole, tiny);
    EXPECT_GT(RunPausing(play, tiny), 10);
    EXPECT_EQ(play.result().position, atOnce.position);
    EXPECT_EQ(play.result().out, atOnce.out);
}

}  // namespace
}  // namespace spinfall
