#include "generators/MazeGraph.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/random/Random.h"

namespace spinfall {

namespace {

// T = (bound * num) / den, computed wide so that a huge minDist cannot overflow.
int Threshold(const MazeGraph::PathRule& rule, int bound) {
    return static_cast<int>(static_cast<int64_t>(bound) * rule.thresholdNum / rule.thresholdDen);
}

constexpr uint64_t kEveryByte = 0x0101010101010101ull;  // 1 in every byte

// Per byte of a word, how many of its bits are set.
uint64_t ByteCounts(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    return (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
}

// Set bits of a word. Written out rather than std::popcount, which on x86-64 without the popcnt
// extension is a library call.
int CountBits(uint64_t x) {
    return static_cast<int>((ByteCounts(x) * kEveryByte) >> 56);
}

// kSelectInByte[b][k]: where the k-th lowest set bit of the byte b stands.
constexpr std::array<std::array<uint8_t, 8>, 256> kSelectInByte = [] {
    std::array<std::array<uint8_t, 8>, 256> table{};
    for (size_t b = 0; b < 256; ++b) {
        size_t k = 0;
        for (uint8_t bit = 0; bit < 8; ++bit) {
            if ((b >> bit) & 1u) table[b][k++] = bit;
        }
    }
    return table;
}();

// Where the k-th lowest set bit of x stands; x has more than k bits set. Without branches (k is a
// random draw): the running totals of set bits per byte find the byte, a table the bit in it.
int SelectBit(uint64_t x, int k) {
    const uint64_t totals = ByteCounts(x) * kEveryByte;  // byte i: bits set in bytes 0 to i
    // The high bit of byte i is set where its total exceeds k (totals are at most 64).
    const uint64_t beyond =
        ((totals | (kEveryByte << 7)) - static_cast<uint64_t>(k + 1) * kEveryByte) & (kEveryByte << 7);
    const int shift = std::countr_zero(beyond) & ~7;  // 8 * the byte's index
    const auto before = static_cast<int>(((totals << 8) >> shift) & 0xFFu);
    return shift + kSelectInByte[(x >> shift) & 0xFFu][static_cast<size_t>(k - before)];
}

// The randomised depth-first search behind dfs and FindPath. It makes the same draws, in the same
// order, as the recursive search that dfs documents, but runs on an explicit stack over bit sets and
// costs no calls but the draws and no allocations once built:
// - Visited vertices and each vertex's neighbours (without the vertex itself: it is marked before it
//   gathers, so its diagonal entry never yields a candidate) are bit sets over the vertices, so a
//   vertex gathers its unvisited neighbours with a few word operations.
// - The candidates a call has gathered are taken one by one with a draw in [0, remaining) that picks
//   among the rest in increasing order. What is left is a set, so the k-th candidate is the k-th set
//   bit, and taking it clears the bit.
// - A taken candidate that has been visited meanwhile was entered by a deeper call that has finished.
//   That call gathered every unvisited neighbour and took them all, and the outside (never marked)
//   was not among them, or it would have found the path. Entering it again would gather nothing and
//   draw nothing, so it is passed over without being entered.
class PathSearch {
public:
    explicit PathSearch(const AdjacencyMatrix& mat)
        : _n(mat.Size()), _words((_n + 63) / 64), _rng(engine::Random::Global()) {
        _neighbours.assign(static_cast<size_t>(_n) * Words(), 0);
        for (int v = 0; v < _n; ++v) {
            uint64_t* set = Neighbours(v);
            for (int i = 0; i < _n; ++i) {
                if (i != v && mat(v, i) == 1) set[i / 64] |= uint64_t{1} << (i % 64);
            }
        }
        _frames.resize(static_cast<size_t>(_n));
        _candidates.resize(static_cast<size_t>(_n) * Words());
        _used.resize(Words());
    }

    int VertexCount() const { return _n; }

    // Starts a search with the given vertices marked visited.
    void Clear() { std::fill(_used.begin(), _used.end(), 0); }
    void Mark(int v) { _used[static_cast<size_t>(v / 64)] |= uint64_t{1} << (v % 64); }
    bool IsMarked(int v) const { return ((_used[static_cast<size_t>(v / 64)] >> (v % 64)) & 1u) != 0; }

    // What a search found, read before the path is written out: most attempts are judged on these
    // alone.
    struct Reach {
        bool reached = false;  // the outside was reached
        int length = 0;        // entries of the path, the outside included
        int centreIndex = -1;  // where vertex 0 stands in the path, or -1 when it is not on it
    };

    // Searches from `start`; the path stays on the stack until the next run (see AppendPath).
    Reach Run(int start) {
        // The game's boards have at most 128 vertices; for them the word count is a constant.
        switch (_words) {
            case 1:
                return Search<1>(start);
            case 2:
                return Search<2>(start);
            default:
                return Search<0>(start);
        }
    }

    // Appends the path of the last run (outside first, its start last) when it reached the outside,
    // and nothing otherwise.
    void AppendPath(const Reach& reach, std::vector<int>& foundVs) const {
        if (!reach.reached) return;
        foundVs.push_back(_n - 1);
        for (size_t d = _pathDepth; d > 0; --d) foundVs.push_back(_frames[d - 1].v);
    }

private:
    struct Frame {
        int v;          // the vertex of this call
        int remaining;  // candidates not yet taken
    };

    // The search over sets of kWords words each, or of _words words when kWords is 0. The visited set
    // lives in a local copy while the search runs, so that the compiler can keep it in registers.
    template <size_t kWords>
    Reach Search(int start) {
        const int outside = _n - 1;
        assert(start >= 0 && start <= outside && "dfs entered outside the board");
        _pathDepth = 0;
        if (start == outside) return {true, 1, -1};
        const size_t words = kWords != 0 ? kWords : Words();
        std::array<uint64_t, kWords> fixedUsed{};
        uint64_t* const used = kWords != 0 ? fixedUsed.data() : _used.data();
        if constexpr (kWords != 0) std::copy(_used.begin(), _used.end(), used);
        Frame* const frames = _frames.data();
        uint64_t* const candidates = _candidates.data();
        size_t depth = 0;  // frames in use; frame d keeps its candidates at candidates[d * words]
        size_t centreDepth = SIZE_MAX;  // the frame of vertex 0 while it is on the stack
        Reach reach;
        const auto enter = [&](int v) {
            if (v == 0) centreDepth = depth;
            used[v / 64] |= uint64_t{1} << (v % 64);
            const uint64_t* neighbours = Neighbours(v);
            uint64_t* mine = candidates + depth * words;
            int remaining = 0;
            for (size_t w = 0; w < words; ++w) {
                mine[w] = neighbours[w] & ~used[w];
                remaining += CountBits(mine[w]);
            }
            frames[depth++] = {v, remaining};
        };
        enter(start);
        while (depth > 0) {
            Frame& frame = frames[depth - 1];
            if (frame.remaining == 0) {
                --depth;  // a dead end: its vertex stays marked
                if (depth == centreDepth) centreDepth = SIZE_MAX;
                continue;
            }
            int k = _rng.Range(0, frame.remaining);
            --frame.remaining;
            uint64_t* const first = candidates + (depth - 1) * words;
            size_t w = 0;
            // Boards of up to 64 vertices have one word and count nothing here.
            for (; w + 1 < words; ++w) {
                const int count = CountBits(first[w]);
                if (k < count) break;
                k -= count;
            }
            const int bit = SelectBit(first[w], k);
            first[w] &= ~(uint64_t{1} << bit);
            const int next = static_cast<int>(w) * 64 + bit;
            if (next == outside) {
                // Frame d is entry depth - d of the path, after the outside at 0.
                _pathDepth = depth;
                reach = {true, static_cast<int>(depth) + 1,
                         centreDepth == SIZE_MAX ? -1 : static_cast<int>(depth - centreDepth)};
                break;
            }
            if (((used[next / 64] >> (next % 64)) & 1u) == 0) enter(next);
        }
        if constexpr (kWords != 0) std::copy(used, used + kWords, _used.begin());
        return reach;
    }

    size_t Words() const { return static_cast<size_t>(_words); }
    uint64_t* Neighbours(int v) { return _neighbours.data() + static_cast<size_t>(v) * Words(); }

    int _n;
    int _words;
    engine::RandomGenerator& _rng;  // the global generator
    size_t _pathDepth = 0;          // frames of the path the last run found
    std::vector<uint64_t> _neighbours;
    std::vector<uint64_t> _used;
    std::vector<Frame> _frames;
    std::vector<uint64_t> _candidates;
};

}  // namespace

void MazeGraph::dfs(int v, const AdjacencyMatrix& mat, std::vector<bool>& used, std::vector<int>& foundVs) {
    PathSearch search(mat);
    search.Clear();
    for (int i = 0; i < search.VertexCount(); ++i) {
        if (used[static_cast<size_t>(i)]) search.Mark(i);
    }
    search.AppendPath(search.Run(v), foundVs);
    for (int i = 0; i < search.VertexCount(); ++i) used[static_cast<size_t>(i)] = search.IsMarked(i);
}

std::vector<int> MazeGraph::FindPath(const AdjacencyMatrix& mat, const PathRule& rule) {
    std::vector<int> foundVs;
    int bound = rule.bound;
    if (bound < 1) {
        if (bound == 0) engine::LogInfo("BAD!");  // the generators' only diagnostic output
        return foundVs;
    }
    assert(rule.thresholdDen > 0 && "threshold needs a positive divisor");
    // A centre without an opening (a square hole of 0 or 1 cells, say) would make the search below
    // repeat for ever.
    assert([&mat] {
        for (int i = 1; i < mat.Size(); ++i) {
            if (mat(0, i) == 1) return true;
        }
        return false;
    }() && "the centre has no opening, so no path can be found");

    PathSearch search(mat);
    int threshold = Threshold(rule, bound);
    PathSearch::Reach reach;
    for (;;) {
        search.Clear();
        for (int v : rule.blocked) search.Mark(v);
        // Drawn in every attempt, also when the search starts from the centre.
        const int start = engine::Random::Range(rule.startMin, rule.startMax);
        reach = search.Run(rule.isDeadEndPresent ? start : 0);

        // The centre's index is the number of steps from the outside to the centre.
        if (reach.centreIndex < 0 || reach.centreIndex < threshold) continue;

        if (rule.lowersBound) {
            if (reach.length >= bound) break;
            // Never below 1: at a bound of 1 the threshold is 0 and any path through the centre passes.
            threshold = Threshold(rule, --bound);
        } else if (reach.length > bound) {
            break;
        }
    }
    // The accepted path is still on the search's stack.
    search.AppendPath(reach, foundVs);
    return foundVs;
}

MazeGraph::PathMarks MazeGraph::MarkPath(const std::vector<int>& foundVs, int n) {
    PathMarks marks{SquareGrid<uint8_t>(n, 0), std::vector<bool>(static_cast<size_t>(n), false)};
    for (size_t i = 0; i < foundVs.size(); ++i) {
        marks.onPath[static_cast<size_t>(foundVs[i])] = true;
        if (i + 1 < foundVs.size()) {
            marks.passage(foundVs[i], foundVs[i + 1]) = 1;
            marks.passage(foundVs[i + 1], foundVs[i]) = 1;
        }
    }
    return marks;
}

bool MazeGraph::IsWallNeeded(int a, int b, const PathMarks& marks, bool shouldCleanRedundant) {
    if (a == 0 && b == 0) return false;  // two cells of the centre hole
    if (marks.Passes(a, b)) return false;
    if (shouldCleanRedundant && !marks.onPath[static_cast<size_t>(a)] &&
        !marks.onPath[static_cast<size_t>(b)]) {
        return false;
    }
    return true;
}

}  // namespace spinfall
