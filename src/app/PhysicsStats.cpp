/*
 * Gathers the cost and size of physics steps while the game runs and sums them up as one line of
 * JSON. FixedUpdate appends a sample for each new step it sees with bodies in it, and Report
 * computes everything from the stored samples. They are all kept, because percentiles need the
 * whole set, so memory grows with the length of the run.
 */
#include "app/PhysicsStats.h"

#include <algorithm>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace spinfall {

void PhysicsStats::FixedUpdate() {
    // FixedUpdate runs before the world steps, so this reads the previous step.
    const auto* world = scene().FindSystem<engine::PhysicsWorld>();
    // An unchanged step count means no step since the last look; sampling again would count one
    // step twice.
    if (!world || world->steps() == _seenStep) return;
    _seenStep = world->steps();
    const auto& s = world->lastStep();
    // Steps with no bodies are left out, so idle time does not pull the figures down; "steps" in
    // the report counts samples only.
    if (s.bodies > 0)
        _samples.push_back(
            {s.cpuMs, s.subSteps, s.bodies, s.guardFixes, s.collideMs, s.solveMs, s.integrateMs, s.manifolds});
}

// Without samples the report holds just "steps": 0, which avoids dividing by zero below.
void PhysicsStats::Report(std::ostream& out) const {
    nlohmann::json report;
    report["steps"] = _samples.size();
    if (!_samples.empty()) {
        // The steps from the cheapest to the costliest.
        std::vector<const Sample*> byCost;
        double subSteps = 0, bodies = 0, total = 0;
        int maxBodies = 0;
        long long fixes = 0;
        for (const Sample& s : _samples) {
            // The pointers stay valid because _samples does not change during the report.
            byCost.push_back(&s);
            total += s.cpuMs;
            subSteps += s.subSteps;
            bodies += s.bodies;
            maxBodies = std::max(maxBodies, s.bodies);
            fixes += s.guardFixes;
        }
        std::sort(byCost.begin(), byCost.end(), [](const Sample* a, const Sample* b) { return a->cpuMs < b->cpuMs; });
        // Cuts the position down to a whole index without interpolating: with 200 samples, 0.95 *
        // 199 = 189.05 picks index 189, and the median is index 99.
        auto at = [&](double q) { return byCost[static_cast<size_t>(q * static_cast<double>(byCost.size() - 1))]->cpuMs; };
        const double n = static_cast<double>(_samples.size());
        report["cpuMs"] = {{"median", at(0.5)},
                           {"p95", at(0.95)},
                           {"p99", at(0.99)},
                           {"max", byCost.back()->cpuMs},
                           {"mean", total / n}};
        report["subStepsMean"] = subSteps / n;
        report["balls"] = {{"mean", bodies / n}, {"max", maxBodies}};
        report["guardFixes"] = fixes;

        // Where the time went, on average and in the slowest 1% of steps.
        auto phases = [](std::span<const Sample* const> steps) {
            double collide = 0, solve = 0, integrate = 0, manifolds = 0;
            for (const Sample* s : steps) {
                collide += s->collideMs;
                solve += s->solveMs;
                integrate += s->integrateMs;
                manifolds += s->manifolds;
            }
            const double count = static_cast<double>(steps.size());
            return nlohmann::json{{"collideMs", collide / count},
                                  {"solveMs", solve / count},
                                  {"integrateMs", integrate / count},
                                  {"manifolds", manifolds / count}};
        };
        const std::span<const Sample* const> all(byCost);
        report["phasesMean"] = phases(all);
        // The list is sorted by cost, so its tail holds the slowest steps: 250 samples give the
        // last 2. Below 100 samples the division gives 0, and the minimum of 1 keeps the averages
        // from dividing by zero.
        report["phasesSlowest1pc"] = phases(all.last(std::max<size_t>(1, all.size() / 100)));
    }
    out << report.dump() << "\n";
}

}  // namespace spinfall
