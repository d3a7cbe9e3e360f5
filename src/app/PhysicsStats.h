#pragma once

#include <ostream>
#include <vector>

#include "engine/core/Component.h"

namespace spinfall {

// Records the cost of every physics step of its scene (thread CPU time, sub-steps, balls simulated)
// and prints a summary: the game's own measure of physics cost in real play (`--physics-stats`).
class PhysicsStats : public engine::Component {
public:
    // One JSON object: steps, cpuMs {median, p95, p99, max, mean}, subSteps mean, balls mean/max,
    // guardFixes total, and where the time went (collide, solve, integrate: Bullet's contact tests,
    // its solver, the moves with their sweeps) on average and over the slowest 1% of steps; steps
    // with no ball simulated are left out of the figures.
    void Report(std::ostream& out) const;

protected:
    void FixedUpdate() override;

private:
    struct Sample {
        double cpuMs;
        int subSteps;
        int bodies;
        int guardFixes;
        double collideMs, solveMs, integrateMs;
        int manifolds;
    };
    std::vector<Sample> _samples;
    long long _seenStep = -1;
};

}  // namespace spinfall
