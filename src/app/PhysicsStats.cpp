#include "app/PhysicsStats.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace spinfall {

void PhysicsStats::FixedUpdate() {
    // FixedUpdate runs before the world steps, so this reads the previous step.
    const auto* world = scene().FindSystem<engine::PhysicsWorld>();
    if (!world || world->steps() == _seenStep) return;
    _seenStep = world->steps();
    const auto& s = world->lastStep();
    if (s.bodies > 0)
        _samples.push_back(
            {s.cpuMs, s.subSteps, s.bodies, s.guardFixes, s.collideMs, s.solveMs, s.integrateMs, s.manifolds});
}

void PhysicsStats::Report(std::ostream& out) const {
    nlohmann::json report;
    report["steps"] = _samples.size();
    if (!_samples.empty()) {
        std::vector<double> ms;
        double subSteps = 0, bodies = 0, total = 0;
        int maxBodies = 0;
        long long fixes = 0;
        for (const Sample& s : _samples) {
            ms.push_back(s.cpuMs);
            total += s.cpuMs;
            subSteps += s.subSteps;
            bodies += s.bodies;
            maxBodies = std::max(maxBodies, s.bodies);
            fixes += s.guardFixes;
        }
        std::sort(ms.begin(), ms.end());
        auto at = [&](double q) { return ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))]; };
        const double n = static_cast<double>(_samples.size());
        report["cpuMs"] = {{"median", at(0.5)},
                           {"p95", at(0.95)},
                           {"p99", at(0.99)},
                           {"max", ms.back()},
                           {"mean", total / n}};
        report["subStepsMean"] = subSteps / n;
        report["balls"] = {{"mean", bodies / n}, {"max", maxBodies}};
        report["guardFixes"] = fixes;

        // Where the time went, on average and in the slowest 1% of steps.
        std::vector<const Sample*> slowest;
        for (const Sample& s : _samples) slowest.push_back(&s);
        std::sort(slowest.begin(), slowest.end(), [](const Sample* a, const Sample* b) { return a->cpuMs > b->cpuMs; });
        slowest.resize(std::max<size_t>(1, slowest.size() / 100));
        auto phases = [](auto begin, auto end, auto sample) {
            double collide = 0, solve = 0, integrate = 0, manifolds = 0, count = 0;
            for (auto it = begin; it != end; ++it) {
                const Sample& s = sample(*it);
                collide += s.collideMs;
                solve += s.solveMs;
                integrate += s.integrateMs;
                manifolds += s.manifolds;
                ++count;
            }
            return nlohmann::json{{"collideMs", collide / count},
                                  {"solveMs", solve / count},
                                  {"integrateMs", integrate / count},
                                  {"manifolds", manifolds / count}};
        };
        report["phasesMean"] = phases(_samples.begin(), _samples.end(), [](const Sample& s) -> const Sample& { return s; });
        report["phasesSlowest1pc"] =
            phases(slowest.begin(), slowest.end(), [](const Sample* s) -> const Sample& { return *s; });
    }
    out << report.dump() << "\n";
}

}  // namespace spinfall
