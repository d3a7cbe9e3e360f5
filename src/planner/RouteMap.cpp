#include "planner/RouteMap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <queue>
#include <utility>

#include "engine/math/Math.h"

namespace spinfall {

namespace {
constexpr float kMargin = 2.0f;  // units of open grid around the walls: the outside
constexpr int kDiagonal = 14;
constexpr int kSearchCells = 4;  // how far FreeCellNear looks
}  // namespace

RouteMap::RouteMap(const std::vector<WallPiece>& walls, float clearance) {
    PlanBudget unlimited;
    RunNow(Build(walls, clearance, unlimited));
}

PlanTask<std::unique_ptr<RouteMap>> RouteMap::Make(std::vector<WallPiece> walls, float clearance,
                                                   PlanBudget& budget) {
    std::unique_ptr<RouteMap> map(new RouteMap());
    co_await map->Build(walls, clearance, budget);
    co_return map;
}

PlanTask<bool> RouteMap::Build(const std::vector<WallPiece>& walls, float clearance, PlanBudget& budget) {
    glm::vec2 lo(0.0f), hi(0.0f);
    for (const WallPiece& w : walls) {
        const float reach = 0.5f * glm::length(glm::vec2(w.scale)) + clearance;
        lo = glm::min(lo, glm::vec2(w.position) - reach);
        hi = glm::max(hi, glm::vec2(w.position) + reach);
    }
    _origin = lo - kMargin;
    _width = static_cast<int>(std::ceil((hi.x - lo.x + 2 * kMargin) / kCell)) + 1;
    _height = static_cast<int>(std::ceil((hi.y - lo.y + 2 * kMargin) / kCell)) + 1;
    const size_t cells = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    _wall.assign(cells, 0);
    _distance.assign(cells, kUnreached);

    // Mark every cell whose centre is within clearance of a wall box.
    for (const WallPiece& w : walls) {
        co_await budget.Pause();
        const glm::vec2 centre(w.position);
        const float a = w.rotationZ * engine::kDeg2Rad;
        const glm::vec2 axisX(std::cos(a), std::sin(a));
        const glm::vec2 axisY(-axisX.y, axisX.x);
        const glm::vec2 half = 0.5f * glm::vec2(w.scale) + clearance;
        const float reach = glm::length(half);
        const int x0 = std::max(0, static_cast<int>((centre.x - reach - _origin.x) / kCell));
        const int x1 = std::min(_width - 1, static_cast<int>((centre.x + reach - _origin.x) / kCell) + 1);
        const int y0 = std::max(0, static_cast<int>((centre.y - reach - _origin.y) / kCell));
        const int y1 = std::min(_height - 1, static_cast<int>((centre.y + reach - _origin.y) / kCell) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 d = CentreOf(Index(x, y)) - centre;
                if (std::abs(glm::dot(d, axisX)) <= half.x && std::abs(glm::dot(d, axisY)) <= half.y)
                    _wall[static_cast<size_t>(Index(x, y))] = 1;
            }
    }

    // Route distances from the grid's border inward (Dijkstra with straight and diagonal moves).
    using Item = std::pair<int32_t, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            if (x != 0 && y != 0 && x != _width - 1 && y != _height - 1) continue;
            const int i = Index(x, y);
            if (_wall[static_cast<size_t>(i)]) continue;
            _distance[static_cast<size_t>(i)] = 0;
            open.push({0, i});
        }
    for (uint32_t pops = 0; !open.empty(); ++pops) {
        if (pops % 64 == 0) co_await budget.Pause();
        const auto [d, i] = open.top();
        open.pop();
        if (d != _distance[static_cast<size_t>(i)]) continue;
        const int x = i % _width, y = i / _width;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
                const int n = Index(nx, ny);
                if (_wall[static_cast<size_t>(n)]) continue;
                // No diagonal squeeze between two wall cells.
                if (dx != 0 && dy != 0 &&
                    (_wall[static_cast<size_t>(Index(x + dx, y))] || _wall[static_cast<size_t>(Index(x, y + dy))]))
                    continue;
                const int32_t nd = d + (dx != 0 && dy != 0 ? kDiagonal : kStraight);
                if (nd < _distance[static_cast<size_t>(n)]) {
                    _distance[static_cast<size_t>(n)] = nd;
                    open.push({nd, n});
                }
            }
    }
    co_return true;
}

int RouteMap::CellOf(glm::vec2 p) const {
    const int x = static_cast<int>(std::floor((p.x - _origin.x) / kCell));
    const int y = static_cast<int>(std::floor((p.y - _origin.y) / kCell));
    if (x < 0 || y < 0 || x >= _width || y >= _height) return -1;
    return Index(x, y);
}

glm::vec2 RouteMap::CentreOf(int index) const {
    return _origin + kCell * glm::vec2(static_cast<float>(index % _width) + 0.5f,
                                       static_cast<float>(index / _width) + 0.5f);
}

int RouteMap::FreeCellNear(glm::vec2 p) const {
    const int c = CellOf(p);
    if (c < 0) return -1;
    if (_distance[static_cast<size_t>(c)] != kUnreached) return c;
    const int x = c % _width, y = c / _width;
    int best = -1;
    float bestGap = 0;
    for (int dy = -kSearchCells; dy <= kSearchCells; ++dy)
        for (int dx = -kSearchCells; dx <= kSearchCells; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
            const int n = Index(nx, ny);
            if (_distance[static_cast<size_t>(n)] == kUnreached) continue;
            const float gap = static_cast<float>(dx * dx + dy * dy);
            if (best < 0 || gap < bestGap) {
                best = n;
                bestGap = gap;
            }
        }
    return best;
}

int RouteMap::DownStep(int c, glm::vec2 down) const {
    const int x = c % _width, y = c / _width;
    // The steepest way down: the most drop per unit moved (straight down before a diagonal).
    int next = c;
    float best = kMinSlope;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
            const int n = Index(nx, ny);
            if (_distance[static_cast<size_t>(n)] == kUnreached) continue;
            // A slanted wall's cells form a staircase, and a ball sliding along the wall moves
            // diagonally past its steps: only a squeeze between two wall cells is closed. Closing
            // the move beside any wall cell held balls on the triangle boards' walls: measured on
            // levels 99-110, 250 and 1000 (42 mazes), that finished 36, this 40.
            if (dx != 0 && dy != 0 &&
                _wall[static_cast<size_t>(Index(x + dx, y))] && _wall[static_cast<size_t>(Index(x, y + dy))])
                continue;
            const glm::vec2 along = glm::vec2(dx, dy) / std::sqrt(static_cast<float>(dx * dx + dy * dy));
            const float slope = glm::dot(along, down);
            if (slope > best) {
                best = slope;
                next = n;
            }
        }
    return next;
}

int RouteMap::Drop(int from, glm::vec2 down) const {
    int c = from;
    for (;;) {
        if (_distance[static_cast<size_t>(c)] == 0) return -1;
        const int next = DownStep(c, down);
        if (next == c) return c;
        c = next;  // every move ends at rest: the ball carries no speed into the next
    }
}

namespace {
glm::vec2 DownAt(float spinDegrees) {
    const float spin = spinDegrees * engine::kDeg2Rad;
    return {-std::sin(spin), -std::cos(spin)};  // world down in the maze's frame
}
}  // namespace

int RouteMap::Follow(int from, float spinDegrees, const std::vector<int8_t>& steps) const {
    int at = Drop(from, DownAt(spinDegrees));
    for (const int8_t step : steps) {
        if (at < 0) break;
        spinDegrees += static_cast<float>(step) * kTurnStep;
        if (!IsHeld(at, AngleOf(spinDegrees))) at = Drop(at, DownAt(spinDegrees));
    }
    return at;
}

int RouteMap::AngleOf(float spinDegrees) {
    const int angle = static_cast<int>(std::lround(spinDegrees / kTurnStep)) % kAngles;
    return angle < 0 ? angle + kAngles : angle;
}

void RouteMap::Hold(int cell, float spinDegrees) {
    if (_held.size() >= kMaxHeld) _held.erase(_held.begin());
    _held.push_back({cell, AngleOf(spinDegrees)});
}

bool RouteMap::IsHeld(int cell, int angle) const {
    const int x = cell % _width, y = cell / _width;
    for (const auto& [c, a] : _held)
        if (a == angle && std::abs(c % _width - x) <= kHeldCells && std::abs(c / _width - y) <= kHeldCells) return true;
    return false;
}

std::optional<std::vector<int8_t>> RouteMap::WayOut(int from, float spinDegrees, int firstStep, int maxStates,
                                                    bool nudges, bool* leadsOut) const {
    PlanBudget unlimited;
    return RunNow(WayOutTask(from, spinDegrees, unlimited, firstStep, maxStates, nudges, leadsOut));
}

PlanTask<std::optional<std::vector<int8_t>>> RouteMap::WayOutTask(int from, float spinDegrees, PlanBudget& budget,
                                                                  int firstStep, int maxStates, bool nudges,
                                                                  bool* leadsOut) const {
    bool out = false;
    if (!leadsOut) leadsOut = &out;
    // Ways that need no nudge first: where there is one, the nudged search would take its shortcuts
    // on luck that a crowd rarely has (measured on 135 mazes: searching with nudges from the start
    // lost 6 that the plain search finished).
    auto way = co_await Search(from, spinDegrees, firstStep, maxStates, false, *leadsOut, budget);
    if (*leadsOut || !nudges) co_return way;
    co_return co_await Search(from, spinDegrees, firstStep, maxStates, true, *leadsOut, budget);
}

PlanTask<std::optional<std::vector<int8_t>>> RouteMap::Search(int from, float spinDegrees, int firstStep,
                                                              int maxStates, bool nudge, bool& leadsOut,
                                                              PlanBudget& budget) const {
    leadsOut = false;
    auto down = [](int angle) { return DownAt(static_cast<float>(angle) * kTurnStep); };
    const size_t states = _distance.size() * kAngles;
    if (_cameFrom.size() != states || _costOf.size() != states || _searchOf.size() != states) {
        co_await FillInPieces<int32_t>(_cameFrom, states, 0, budget);
        co_await FillInPieces<int32_t>(_costOf, states, 0, budget);
        co_await FillInPieces<uint16_t>(_searchOf, states, 0, budget);
    }
    if (++_search == 0) {  // the stamps wrapped: forget every old search
        std::fill(_searchOf.begin(), _searchOf.end(), 0);
        _search = 1;
    }

    const int angle0 = AngleOf(spinDegrees);
    const int start = Drop(from, down(angle0));
    leadsOut = start < 0;
    if (start < 0) co_return std::vector<int8_t>{};
    auto id = [&](int cell, int angle) { return static_cast<int>(static_cast<size_t>(cell) * kAngles + static_cast<size_t>(angle)); };
    auto distanceOf = [&](int state) { return _distance[static_cast<size_t>(state / kAngles)]; };
    // The turn steps from the start to `state`, read back through the search's links.
    auto stepsTo = [&](int state) {
        std::vector<int8_t> way;
        for (int s = state; _cameFrom[static_cast<size_t>(s)] >= 0; s = _cameFrom[static_cast<size_t>(s)]) {
            const int before = _cameFrom[static_cast<size_t>(s)] % kAngles;
            way.push_back(static_cast<int8_t>((s % kAngles - before + kAngles) % kAngles == 1 ? 1 : -1));
        }
        std::reverse(way.begin(), way.end());
        return way;
    };
    // Where a ball resting at `cell` may come to rest after the turn: where it drops from there,
    // and (nudged) where it drops from a free cell beside it.
    const int nudges[][2] = {{kNudgeCells, 0}, {-kNudgeCells, 0}, {0, kNudgeCells}, {0, -kNudgeCells}};

    // Uniform cost: a turn step costs 1, or kNudgeCost when it relies on a nudge, so the first way
    // found is one of the cheapest. Costs are small, so the open states sit in one list per cost.
    // Its lists are kept from search to search: a large search's lists, freed at once, would take a
    // slice's time.
    std::vector<std::vector<int>>& open = _open;
    for (std::vector<int>& list : open) list.clear();
    if (open.empty()) open.resize(1);
    const int first = id(start, angle0);
    open[0].push_back(first);
    _searchOf[static_cast<size_t>(first)] = _search;
    _cameFrom[static_cast<size_t>(first)] = -1;
    _costOf[static_cast<size_t>(first)] = 0;
    int nearest = first;  // the state nearest the outside so far
    int seen = 1;
    auto reach = [&](int state, int rest, int next, int cost) {
        const int n = id(rest, next);
        if (_searchOf[static_cast<size_t>(n)] == _search && _costOf[static_cast<size_t>(n)] <= cost) return;
        _searchOf[static_cast<size_t>(n)] = _search;
        _cameFrom[static_cast<size_t>(n)] = state;
        _costOf[static_cast<size_t>(n)] = cost;
        if (open.size() <= static_cast<size_t>(cost)) open.resize(static_cast<size_t>(cost) + 1);
        open[static_cast<size_t>(cost)].push_back(n);
        ++seen;
        if (distanceOf(n) < distanceOf(nearest)) nearest = n;
    };
    // The cheapest way out found so far: the state it leaves from, its last step and its cost.
    int outFrom = -1, outStep = 0, outCost = INT32_MAX;
    auto leave = [&](int state, int step, int cost) {
        if (cost >= outCost) return;
        outFrom = state;
        outStep = step;
        outCost = cost;
    };
    for (size_t cost = 0; cost < open.size() && seen < maxStates; ++cost) {
        if (outCost <= static_cast<int>(cost)) break;  // nothing still open can leave more cheaply
        for (size_t head = 0; head < open[cost].size() && seen < maxStates; ++head) {
            co_await budget.Pause();
            const int state = open[cost][head];
            if (_costOf[static_cast<size_t>(state)] != static_cast<int32_t>(cost)) continue;  // reached cheaper since
            const int cell = state / kAngles, angle = state % kAngles;
            const int x = cell % _width, y = cell / _width;
            for (const int step : {1, -1}) {
                if (state == first && firstStep != 0 && step != firstStep) continue;
                const int next = (angle + step + kAngles) % kAngles;
                const bool held = IsHeld(cell, next);
                const int rest = held ? cell : Drop(cell, down(next));
                if (rest < 0) {
                    leave(state, step, static_cast<int>(cost) + 1);
                    continue;
                }
                reach(state, rest, next, static_cast<int>(cost) + 1);
                if (!nudge || held) continue;
                for (const auto& offset : nudges) {
                    const int nx = x + offset[0], ny = y + offset[1];
                    if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
                    const int beside = Index(nx, ny);
                    if (_distance[static_cast<size_t>(beside)] == kUnreached || !OpenBetween(cell, beside)) continue;
                    const int nudged = Drop(beside, down(next));
                    if (nudged < 0) {
                        leave(state, step, static_cast<int>(cost) + kNudgeCost);
                    } else if (nudged != rest) {
                        reach(state, nudged, next, static_cast<int>(cost) + kNudgeCost);
                    }
                }
            }
        }
    }
    if (outFrom >= 0) {
        leadsOut = true;
        std::vector<int8_t> way = stepsTo(outFrom);
        way.push_back(static_cast<int8_t>(outStep));
        co_return way;
    }
    // No way out that the model knows: the way to the resting place nearest the outside, when it is
    // nearer than the start by more than a cell's width or two (real balls often get further).
    if (distanceOf(nearest) + 2 * kStraight < distanceOf(first)) co_return stepsTo(nearest);
    co_return std::nullopt;
}

PlanTask<bool> RouteMap::PrepareStepsOut(PlanBudget& budget) const {
    if (!_stepsOut.empty()) co_return true;
    co_await BuildStepsOut(_scratch.stepsOut, budget);
    std::swap(_stepsOut, _scratch.stepsOut);  // only whole: a map paused halfway through is never read
    co_return true;
}

void RouteMap::TakeBuffersOf(RouteMap& other) {
    std::swap(_cameFrom, other._cameFrom);
    std::swap(_costOf, other._costOf);
    std::swap(_searchOf, other._searchOf);
    std::swap(_open, other._open);
    std::swap(_scratch, other._scratch);
    std::swap(_scratch.stepsOut, other._stepsOut);
    _scratch.stepsOut.clear();
    // The search's stamps belong to the other map's searches: a size that matches is no proof of a
    // fresh buffer, so the first search here fills them anew.
    _cameFrom.clear();
}

PlanTask<bool> RouteMap::BuildStepsOut(std::vector<int16_t>& stepsOut, PlanBudget& budget) const {
    const size_t states = _distance.size() * kAngles;
    co_await FillInPieces<int16_t>(stepsOut, states, -2, budget);
    std::vector<glm::vec2> downs(kAngles);
    for (int a = 0; a < kAngles; ++a) downs[static_cast<size_t>(a)] = DownAt(static_cast<float>(a) * kTurnStep);
    // The states a ball can rest in, and where each turn step takes it: -1 out.
    std::vector<int>& rests = _scratch.rests;
    rests.clear();
    for (size_t c = 0; c < _distance.size(); ++c) {
        if (c % 64 == 0) co_await budget.Pause();
        if (_distance[c] == kUnreached || _distance[c] == 0) continue;
        for (int a = 0; a < kAngles; ++a)
            if (DownStep(static_cast<int>(c), downs[static_cast<size_t>(a)]) == static_cast<int>(c)) {
                const size_t s = c * kAngles + static_cast<size_t>(a);
                stepsOut[s] = -1;
                rests.push_back(static_cast<int>(s));
            }
    }
    // Links back from where each step leads, so that one sweep outward from the ways out gives
    // every state its steps: (to, from) pairs, grouped by `to` (each group's `from`s ascending, as
    // the rests are visited in order).
    std::vector<std::pair<int, int>>& links = _scratch.links;
    std::vector<int>& ring = _scratch.ring;
    links.clear();
    ring.clear();
    for (size_t i = 0; i < rests.size(); ++i) {
        if (i % 16 == 0) co_await budget.Pause();
        const int s = rests[i];
        const int cell = s / kAngles, angle = s % kAngles;
        bool out = false;
        for (const int step : {1, -1}) {
            const int next = (angle + step + kAngles) % kAngles;
            const int rest = Drop(cell, downs[static_cast<size_t>(next)]);
            if (rest < 0) {
                out = true;
            } else {
                links.push_back({rest * kAngles + next, s});
            }
        }
        if (out) {
            stepsOut[static_cast<size_t>(s)] = 1;
            ring.push_back(s);
        }
    }
    // Grouped by a counting pass rather than a sort, so that it can pause anywhere.
    std::vector<int>& first = _scratch.first;
    co_await FillInPieces(first, states + 1, 0, budget);
    for (const auto& link : links) ++first[static_cast<size_t>(link.first) + 1];
    co_await budget.Pause();
    for (size_t s = 1; s <= states; ++s) {
        if (s % 65536 == 0) co_await budget.Pause();
        first[s] += first[s - 1];
    }
    std::vector<int>& from = _scratch.from;
    co_await FillInPieces(from, links.size(), 0, budget);
    {
        std::vector<int>& fill = _scratch.fill;
        co_await FillInPieces(fill, states, 0, budget);
        for (size_t s = 0; s < states; ++s) {
            if (s % 65536 == 0) co_await budget.Pause();
            fill[s] = first[s];
        }
        for (size_t i = 0; i < links.size(); ++i) {
            if (i % 65536 == 0) co_await budget.Pause();
            from[static_cast<size_t>(fill[static_cast<size_t>(links[i].first)]++)] = links[i].second;
        }
    }
    for (size_t head = 0; head < ring.size(); ++head) {
        if (head % 256 == 0) co_await budget.Pause();
        const int s = ring[head];
        const int16_t here = stepsOut[static_cast<size_t>(s)];
        for (int k = first[static_cast<size_t>(s)]; k < first[static_cast<size_t>(s) + 1]; ++k) {
            const int before = from[static_cast<size_t>(k)];
            int16_t& steps = stepsOut[static_cast<size_t>(before)];
            if (steps != -1) continue;
            steps = static_cast<int16_t>(std::min<int>(here + 1, INT16_MAX));
            ring.push_back(before);
        }
    }
    co_return true;
}

std::optional<int> RouteMap::StepsOut(int cell, float spinDegrees) const {
    if (cell < 0) return 0;
    if (_stepsOut.empty()) RunNow(PrepareStepsOut(_unlimited));
    const int angle = AngleOf(spinDegrees);
    const int rest = Drop(cell, DownAt(static_cast<float>(angle) * kTurnStep));
    if (rest < 0) return 0;
    const int16_t steps = _stepsOut[static_cast<size_t>(rest) * kAngles + static_cast<size_t>(angle)];
    if (steps < 0) return std::nullopt;
    return steps;
}

bool RouteMap::OpenBetween(int a, int b) const {
    const int ax = a % _width, ay = a / _width, bx = b % _width, by = b / _width;
    const int steps = std::max(std::abs(bx - ax), std::abs(by - ay));
    for (int k = 1; k < steps; ++k) {
        const int x = ax + (bx - ax) * k / steps, y = ay + (by - ay) * k / steps;
        if (_wall[static_cast<size_t>(Index(x, y))]) return false;
    }
    return true;
}

std::optional<float> RouteMap::Distance(glm::vec2 p) const {
    if (CellOf(p) < 0) return 0.0f;
    const int c = FreeCellNear(p);
    if (c < 0) return std::nullopt;
    return static_cast<float>(_distance[static_cast<size_t>(c)]) * kCell / kStraight;
}

}  // namespace spinfall
