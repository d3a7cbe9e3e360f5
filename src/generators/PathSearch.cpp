#include "generators/PathSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/core/Log.h"
#include "engine/random/Random.h"

namespace spinfall {

namespace {

using PathRule = MazeGraph::PathRule;

// T = (bound * num) / den, computed wide so that a huge minDist cannot overflow.
int Threshold(const PathRule& rule, int bound) {
    return static_cast<int>(static_cast<int64_t>(bound) * rule.thresholdNum / rule.thresholdDen);
}

// ---------------------------------------------------------------------------------------------------
// The general search: any graph, any number of neighbours.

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

// The randomised depth-first search on an explicit stack over bit sets. It makes the same draws, in the
// same order, as the recursive search that MazeGraph::dfs documents, and costs no calls but the draws
// and no allocations once built:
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
class BitSetSearch {
public:
    explicit BitSetSearch(const AdjacencyMatrix& mat)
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

// The attempts of FindPath on the general search.
std::vector<int> FindPathOnBitSets(const AdjacencyMatrix& mat, const PathRule& rule) {
    BitSetSearch search(mat);
    int bound = rule.bound;
    int threshold = Threshold(rule, bound);
    BitSetSearch::Reach reach;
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
    std::vector<int> foundVs;
    search.AppendPath(reach, foundVs);
    return foundVs;
}

// ---------------------------------------------------------------------------------------------------
// The board search: the same attempts on boards of at most 127 vertices with at most kMaxSlots
// neighbours a vertex (the outside, never entered, may have any number).

constexpr int kMaxSlots = 7;  // neighbours of a vertex, so a step has at most 7 candidates
constexpr int kMasks = 1 << kMaxSlots;

// A step draws Range(0, r) among its r candidates, and Range maps the raw output u to
// floor(u * r / 2^32). For every r up to kMaxSlots that pick changes only where u crosses a threshold
// ceil(j * 2^32 / r); between two neighbouring thresholds every r picks the same. So a raw output is
// reduced at once to a symbol, the index of its interval, and a table gives the candidate that each
// symbol picks from each set of candidates.
class DrawSymbols {
public:
    static constexpr int kMaxThresholds = kMaxSlots * (kMaxSlots - 1) / 2;  // pairs j < r, not unique
    static constexpr int kMaxSymbols = kMaxThresholds + 1;

    constexpr DrawSymbols() {
        // Every threshold: the least u for which Range(0, r) gives j or more.
        int count = 0;
        for (int r = 2; r <= kMaxSlots; ++r) {
            for (int j = 1; j < r; ++j) {
                uint64_t lo = 0, hi = 0xFFFFFFFFull;
                while (lo < hi) {
                    const uint64_t mid = (lo + hi) / 2;
                    if (engine::RandomGenerator::RangeOf(static_cast<uint32_t>(mid), 0, r) >= j) {
                        hi = mid;
                    } else {
                        lo = mid + 1;
                    }
                }
                _thresholds[static_cast<size_t>(count++)] = static_cast<uint32_t>(lo);
            }
        }
        // Sorted, without repeats (1/2 and 2/4 are one threshold). Written out: std::swap is not constexpr
        // in every standard library the game builds with.
        for (size_t i = 1; i < static_cast<size_t>(count); ++i) {
            for (size_t k = i; k > 0 && _thresholds[k - 1] > _thresholds[k]; --k) {
                const uint32_t t = _thresholds[k - 1];
                _thresholds[k - 1] = _thresholds[k];
                _thresholds[k] = t;
            }
        }
        int unique = 0;
        for (int i = 0; i < count; ++i) {
            if (unique == 0 ||
                _thresholds[static_cast<size_t>(unique - 1)] != _thresholds[static_cast<size_t>(i)])
                _thresholds[static_cast<size_t>(unique++)] = _thresholds[static_cast<size_t>(i)];
        }

        // The top byte of u finds its bucket; thresholds lie at least 2^32 / 42 apart, so a bucket of
        // 2^24 values holds at most one, and one comparison finishes the symbol.
        for (size_t b = 0; b < 256; ++b) {
            const uint64_t first = uint64_t{b} << 24;
            const uint64_t end = first + (uint64_t{1} << 24);
            uint8_t below = 0;
            uint64_t inside = uint64_t{1} << 32;  // above every u: no threshold inside
            for (int i = 0; i < unique; ++i) {
                const uint64_t t = _thresholds[static_cast<size_t>(i)];
                if (t <= first) {
                    ++below;
                } else if (t < end) {
                    if (inside != (uint64_t{1} << 32)) throw "two thresholds in one bucket";
                    inside = t;
                }
            }
            _bucketBase[b] = below;
            _bucketThreshold[b] = inside;
        }

        // The candidate each symbol picks: u at the start of the symbol's interval stands for all of it.
        for (int s = 0; s <= unique; ++s) {
            const uint32_t u = s == 0 ? 0 : _thresholds[static_cast<size_t>(s - 1)];
            for (int m = 1; m < kMasks; ++m) {
                const int r = std::popcount(static_cast<unsigned>(m));
                int k = engine::RandomGenerator::RangeOf(u, 0, r);
                int slot = 0;
                while (!((m >> slot) & 1) || k-- > 0) ++slot;
                _slot[static_cast<size_t>(s * kMasks + m)] = static_cast<uint8_t>(slot);
                _rest[static_cast<size_t>(s * kMasks + m)] = static_cast<uint8_t>(m & ~(1 << slot));
            }
        }
    }

    uint32_t Of(uint32_t u) const {
        const uint32_t b = u >> 24;
        return _bucketBase[b] + static_cast<uint32_t>(uint64_t{u} >= _bucketThreshold[b]);
    }
    // The symbol's row in the tables below: symbol * kMasks.
    uint32_t RowOf(uint32_t u) const { return Of(u) * kMasks; }
    // Which of the candidates `mask` (bit j: neighbour j) the symbol of `row` picks, and the candidates
    // left.
    uint32_t Slot(uint32_t row, uint32_t mask) const { return _slot[row + mask]; }
    uint32_t Rest(uint32_t row, uint32_t mask) const { return _rest[row + mask]; }

private:
    std::array<uint32_t, kMaxThresholds> _thresholds{};
    std::array<uint8_t, 256> _bucketBase{};
    std::array<uint64_t, 256> _bucketThreshold{};
    std::array<uint8_t, kMaxSymbols * kMasks> _slot{};
    std::array<uint8_t, kMaxSymbols * kMasks> _rest{};
};

constexpr DrawSymbols kSymbols;

// Draws taken from the generator ahead of the search, kBlock at a time (and two more, so that a step
// can always read the two draws after its own). Each is kept as its symbol's table row and as the
// start vertex it would give if it were an attempt's start draw.
class DrawBlock {
public:
    static constexpr uint32_t kBlock = 256;

    DrawBlock(engine::RandomGenerator& global, const PathRule& rule)
        : _global(global),
          _generator(global),
          _atBase(global),
          _startMin(rule.startMin),
          _startMax(rule.startMax),
          _startsAtCentre(!rule.isDeadEndPresent) {
        Fill(0);
    }

    const uint16_t* rows() const { return _rows.data(); }
    const uint8_t* starts() const { return _starts.data(); }
    // What a step taking draw p (p < kBlock) reads about the draws after its own, in one word: the row
    // of draw p + 1 (bits 0 to 15), the row of draw p + 2 (16 to 31) and the start that draw p + 1
    // gives (32 to 39).
    const uint64_t* ahead() const { return _ahead.data(); }

    // Called when the search has read up to index `p` (kBlock or kBlock + 1): the last two draws move to
    // the front, a new block follows, and the index the search continues at is returned.
    uint32_t Advance(uint32_t p) {
        _rows[0] = _rows[kBlock];
        _rows[1] = _rows[kBlock + 1];
        _starts[0] = _starts[kBlock];
        _starts[1] = _starts[kBlock + 1];
        _atBase = _atNextBase;
        Fill(2);
        return p - kBlock;
    }

    // Leaves the global generator where it would be had the search drawn only the first `consumed`
    // draws from index 0 of the current block on.
    void Settle(uint32_t consumed) const {
        _global = _atBase;
        for (uint32_t i = 0; i < consumed; ++i) _global.NextU32();
    }

private:
    void Fill(uint32_t from) {
        // Local copies keep the generator's state in registers while the bytes are written.
        _atNextBase = FillRange(_generator, from, kBlock);
        _generator = FillRange(_atNextBase, kBlock, kBlock + 2);
    }

    // Fills [from, to) from a copy of `generator` and returns the copy, moved on past the draws.
    engine::RandomGenerator FillRange(engine::RandomGenerator generator, uint32_t from, uint32_t to) {
        const int32_t startFrom = _startsAtCentre ? 0 : _startMin;
        const int32_t startTo = _startsAtCentre ? 1 : _startMax;  // RangeOf(u, 0, 1) is 0: the centre
        uint16_t* const rows = _rows.data();
        uint8_t* const starts = _starts.data();
        uint64_t* const ahead = _ahead.data();
        for (uint32_t i = from; i < to; ++i) {
            const uint32_t u = generator.NextU32();
            const uint32_t row = kSymbols.RowOf(u);
            rows[i] = static_cast<uint16_t>(row);
            starts[i] = static_cast<uint8_t>(engine::RandomGenerator::RangeOf(u, startFrom, startTo));
            if (i >= 2) {
                ahead[i - 2] =
                    uint64_t{rows[i - 1]} | (uint64_t{row} << 16) | (uint64_t{starts[i - 1]} << 32);
            }
        }
        return generator;
    }

    engine::RandomGenerator& _global;
    engine::RandomGenerator _generator;   // positioned after the last draw filled in
    engine::RandomGenerator _atBase;      // positioned at index 0 of the block
    engine::RandomGenerator _atNextBase;  // positioned at index kBlock
    int32_t _startMin;
    int32_t _startMax;
    bool _startsAtCentre;
    std::array<uint16_t, kBlock + 2> _rows{};
    std::array<uint8_t, kBlock + 2> _starts{};
    std::array<uint64_t, kBlock> _ahead{};
};

// One neighbour w of a vertex, as a step into it needs it: w's own neighbours, so that entering w can
// gather which of them are unvisited, and w itself.
struct Slot {
    // Term j reads the unvisited bit of w's j-th neighbour a (in increasing order) into bit j of the
    // candidates. One word of cells: the shift a - j (a >= j, since the neighbours increase). Two words:
    // a itself. Unused terms read a bit that is never set (63 or 127).
    std::array<uint8_t, kMaxSlots> term;
    uint8_t id;
};
static_assert(sizeof(Slot) == 8, "a vertex's slots are indexed with a scale of 8");

// The unvisited cells of a board of up to 63 (kWords 1) or 127 (kWords 2) vertices.
template <int kWords>
struct Cells {
    uint64_t lo = 0;
    uint64_t hi = 0;  // kWords 2 only

    void Clear(uint32_t v) {
        if constexpr (kWords == 1) {
            lo &= ~(uint64_t{1} << v);
        } else {
            const uint64_t bit = uint64_t{1} << (v & 63);
            const uint64_t upper = 0 - uint64_t{v >> 6};  // all ones when v is in the upper word
            lo &= ~(bit & ~upper);
            hi &= ~(bit & upper);
        }
    }
    // Keeps this set where `keep` is all ones, takes `other` where it is all zeros.
    void Select(const Cells& other, uint64_t keep) {
        lo = (lo & keep) | (other.lo & ~keep);
        if constexpr (kWords == 2) hi = (hi & keep) | (other.hi & ~keep);
    }
};

// Hides a value from the optimiser. The step loop picks between carrying on and starting the next
// attempt with selects, since either is as likely as the draws make it; without this the compiler turns
// them back into a branch, mispredicted at the end of every attempt. It also keeps the gathered bits
// combined as a tree rather than one long chain.
template <typename T>
T Opaque(T x) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__aarch64__))
    asm("" : "+r"(x));
#endif
    return x;
}

template <int kWords, int kTerms>
uint32_t Gather(const Slot& slot, const Cells<kWords>& cells) {
    uint32_t terms[kTerms];
    for (int j = 0; j < kTerms; ++j) {
        const uint32_t a = slot.term[static_cast<size_t>(j)];
        if constexpr (kWords == 1) {
            terms[j] = static_cast<uint32_t>(cells.lo >> a) & (1u << j);
        } else {
            const uint64_t word = (a & 64) != 0 ? cells.hi : cells.lo;
            terms[j] = static_cast<uint32_t>((word >> (a & 63)) & 1u) << j;
        }
    }
    // Pairs first, then the pairs: the longest chain of operations is three, not kTerms.
    uint32_t pairs[(kTerms + 1) / 2];
    for (int j = 0; j < kTerms; j += 2)
        pairs[j / 2] = Opaque(j + 1 < kTerms ? terms[j] | terms[j + 1] : terms[j]);
    uint32_t mask = 0;
    for (uint32_t pair : pairs) mask |= pair;
    return mask;
}

// The board as the step loop reads it, built once per FindPath.
struct Board {
    int n = 0;
    int outside = 0;
    int words = 0;
    int slots = 0;                // the most neighbours any vertex other than the outside has
    std::vector<Slot> slotTable;  // vertex v's slot j at v * 8 + j
    // Per start vertex: the unvisited cells and its candidates at the attempt's start.
    struct Start {
        uint64_t lo = 0;
        uint64_t hi = 0;
        uint64_t mask = 0;
        uint64_t unused = 0;  // a power-of-two size, for the index arithmetic
    };
    std::vector<Start> starts;

    // The board for this rule on this graph, or nothing when the general search must run it: more
    // than 127 vertices, a vertex with more than kMaxSlots neighbours, or a start range that is empty
    // (it draws nothing) or leaves the board (the caller's mistake, which the general search asserts).
    static std::optional<Board> Of(const AdjacencyMatrix& mat, const PathRule& rule) {
        const int n = mat.Size();
        if (n < 2 || n > 127) return std::nullopt;
        if (rule.startMin < 0 || rule.startMin >= rule.startMax || rule.startMax > n) return std::nullopt;
        for (int v : rule.blocked) {
            if (v < 0 || v >= n) return std::nullopt;
        }
        Board board;
        board.n = n;
        board.outside = n - 1;
        board.words = n <= 63 ? 1 : 2;
        // Each vertex's neighbours in increasing order; the outside's are never read.
        std::vector<uint8_t> neighbours(static_cast<size_t>(n) * kMaxSlots);
        std::vector<uint8_t> degree(static_cast<size_t>(n), 0);
        for (int v = 0; v < board.outside; ++v) {
            int count = 0;
            const int32_t* const row = mat.Row(v);
            for (int i = 0; i < n; ++i) {
                if (row[i] != 1 || i == v) continue;
                if (count == kMaxSlots) return std::nullopt;
                neighbours[static_cast<size_t>(v * kMaxSlots + count++)] = static_cast<uint8_t>(i);
            }
            degree[static_cast<size_t>(v)] = static_cast<uint8_t>(count);
            board.slots = std::max(board.slots, count);
        }

        // The slot of w: the terms of w's neighbours, and w.
        const uint32_t spare = board.words == 1 ? 63 : 127;  // a bit no cell has
        const auto slotOf = [&](int w) {
            Slot slot{};
            slot.id = static_cast<uint8_t>(w);
            for (uint32_t j = 0; j < kMaxSlots; ++j) {
                const uint32_t a = j < degree[static_cast<size_t>(w)]
                                       ? neighbours[static_cast<size_t>(w * kMaxSlots) + j]
                                       : spare;
                slot.term[j] = static_cast<uint8_t>(board.words == 1 ? a - j : a);
            }
            return slot;
        };
        board.slotTable.assign(static_cast<size_t>(n) * 8, slotOf(board.outside));
        for (int v = 0; v < board.outside; ++v) {
            for (int j = 0; j < degree[static_cast<size_t>(v)]; ++j)
                board.slotTable[static_cast<size_t>(v * 8 + j)] =
                    slotOf(neighbours[static_cast<size_t>(v * kMaxSlots + j)]);
        }

        // Every cell unvisited but the blocked ones and the start; the outside is never marked.
        std::array<uint64_t, 2> unvisited{};
        for (int i = 0; i < n; ++i) unvisited[static_cast<size_t>(i / 64)] |= uint64_t{1} << (i % 64);
        for (int v : rule.blocked) unvisited[static_cast<size_t>(v / 64)] &= ~(uint64_t{1} << (v % 64));
        board.starts.assign(static_cast<size_t>(n), Start{});
        for (int h = 0; h < n; ++h) {
            Start& start = board.starts[static_cast<size_t>(h)];
            uint64_t cells[2] = {unvisited[0], unvisited[1]};
            cells[h / 64] &= ~(uint64_t{1} << (h % 64));
            start.lo = cells[0];
            start.hi = cells[1];
            // A start at the outside is a path without the centre: rejected, like a start with no way on.
            if (h == board.outside) continue;
            for (int j = 0; j < degree[static_cast<size_t>(h)]; ++j) {
                const int a = neighbours[static_cast<size_t>(h * kMaxSlots + j)];
                if ((cells[a / 64] >> (a % 64)) & 1u) start.mask |= uint64_t{1} << j;
            }
        }
        return board;
    }
};

// The attempts of FindPath as one loop over the draws. A step takes one draw; the step that reaches
// the outside also takes the next draw as the start of the next attempt, so no attempt costs a pass of
// its own. An attempt is judged only when it reaches the outside with a path long enough to matter;
// a vertex without candidates (a dead end, or a start with no way on) takes a branch of its own.
//
// The loop is limited by the chain from one step's candidates to the next one's (the pick, the
// neighbour's slot, the gather), so everything else is taken off it: the draws a step may go on with
// are read before it is known which one it is, and carrying on or starting anew is a select, not a
// branch.
//
// Like the general search, a candidate visited after it was gathered is entered again: it gathers no
// candidates (see BitSetSearch) and is left at once, drawing nothing.
template <int kWords, int kTerms>
std::vector<int> FindPathOnBoard(const Board& board, const PathRule& rule) {
    engine::RandomGenerator& global = engine::Random::Global();
    DrawBlock block(global, rule);
    const uint16_t* const rows = block.rows();
    const uint8_t* const starts = block.starts();
    const uint64_t* const ahead = block.ahead();
    const Slot* const slotTable = board.slotTable.data();
    const Board::Start* const startTable = board.starts.data();
    const uint32_t outside = static_cast<uint32_t>(board.outside);

    struct Frame {
        uint8_t v;  // the vertex
        uint8_t m;  // its candidates not yet taken
    };
    std::vector<Frame> frames(static_cast<size_t>(board.n) + 1);
    Frame* const fr = frames.data();

    int bound = rule.bound;
    int threshold = Threshold(rule, bound);
    // The shortest path that can change anything: a path through the centre at index T or more has
    // more than T entries; a path is accepted with more than `bound` entries (at least `bound` when the
    // bound is lowered).
    const auto shortestThatCounts = [&] {
        return rule.lowersBound ? std::max(threshold + 1, 1) : std::max(threshold + 1, bound + 1);
    };
    uint32_t countsFrom = static_cast<uint32_t>(shortestThatCounts());

    uint32_t p = 0;              // index in the block of the draw the next step takes
    uint32_t row = 0;            // that draw's table row
    uint32_t v = 0;              // the vertex the walk stands on
    const Slot* at = slotTable;  // its slots
    uint32_t m = 0;              // its candidates not yet taken
    uint32_t depth = 0;          // frames below v
    Cells<kWords> cells;

    // Starts attempts until one has a first step to take. A start with no candidates (or the outside)
    // finds no path through the centre; the next draw starts again.
    const auto begin = [&] {
        for (;;) {
            if (p >= DrawBlock::kBlock) p = block.Advance(p);
            v = starts[p++];
            m = static_cast<uint32_t>(startTable[v].mask);
            if (m != 0) break;
        }
        cells.lo = startTable[v].lo;
        cells.hi = startTable[v].hi;
        at = slotTable + v * 8;
        depth = 0;
        if (p >= DrawBlock::kBlock) p = block.Advance(p);
        row = rows[p];
    };

    // Whether the path that just reached the outside is accepted; frames 0 to depth - 1 hold it.
    const auto judge = [&] {
        const int length = static_cast<int>(depth) + 1;
        int centreIndex = -1;
        for (uint32_t d = 0; d < depth; ++d) {
            if (fr[d].v == 0) centreIndex = static_cast<int>(depth - d);
        }
        if (centreIndex < 0 || centreIndex < threshold) return false;
        if (rule.lowersBound) {
            if (length >= bound) return true;
            // Never below 1: at a bound of 1 the threshold is 0 and any path through the centre passes.
            threshold = Threshold(rule, --bound);
            countsFrom = static_cast<uint32_t>(shortestThatCounts());
            return false;
        }
        return length > bound;
    };

    begin();
    for (;;) {
        // What the next step reads, whichever way this one goes: the draw after this one if the walk
        // carries on, or the one after that if this step ends the attempt and the next draw starts the
        // next one.
        const uint64_t next = ahead[p];
        const uint32_t h = static_cast<uint32_t>(next >> 32);
        const Board::Start& fresh = startTable[h];

        // The step: the draw picks a candidate, w, whose candidates are its unvisited neighbours.
        const uint32_t slot = kSymbols.Slot(row, m);
        fr[depth] = {static_cast<uint8_t>(v), static_cast<uint8_t>(kSymbols.Rest(row, m))};
        ++depth;
        const Slot& into = at[slot];
        const uint32_t w = into.id;
        const uint32_t mw = Gather<kWords, kTerms>(into, cells);
        cells.Clear(w);

        const uint32_t ended = Opaque(w == outside ? 1u : 0u);
        if ((ended & static_cast<uint32_t>(depth + 1 >= countsFrom)) != 0) [[unlikely]] {
            if (judge()) {
                block.Settle(p + 1);
                std::vector<int> foundVs;
                foundVs.reserve(depth + 1);
                foundVs.push_back(static_cast<int>(outside));
                for (uint32_t d = depth; d > 0; --d) foundVs.push_back(fr[d - 1].v);
                return foundVs;
            }
        }

        // Without a branch: on reaching the outside, the next draw starts the next attempt.
        const uint32_t restart = 0u - ended;  // all ones when the attempt ended
        Cells<kWords> freshCells;
        freshCells.lo = fresh.lo;
        freshCells.hi = fresh.hi;
        cells.Select(freshCells, ~(uint64_t{0} - ended));
        v = w ^ ((w ^ h) & restart);
        at = slotTable + v * 8;
        m = mw ^ ((mw ^ static_cast<uint32_t>(fresh.mask)) & restart);
        row = static_cast<uint32_t>(next >> (16 * ended)) & 0xFFFFu;
        depth &= ~restart;
        p += 1 + ended;
        if (p >= DrawBlock::kBlock) [[unlikely]]
            p = block.Advance(p);  // the row read above moved with its draw

        if (m == 0) [[unlikely]] {
            // A dead end (or a start with no way on): back up without a draw to the last vertex with
            // candidates left; with none left the attempt found no path.
            while (m == 0 && depth > 0) {
                --depth;
                v = fr[depth].v;
                m = fr[depth].m;
            }
            at = slotTable + v * 8;
            if (m == 0) begin();
        }
    }
}

template <int kWords>
std::vector<int> FindPathOnBoardOf(const Board& board, const PathRule& rule) {
    if (board.slots <= 4) return FindPathOnBoard<kWords, 4>(board, rule);
    if (board.slots <= 6) return FindPathOnBoard<kWords, 6>(board, rule);
    return FindPathOnBoard<kWords, 7>(board, rule);
}

}  // namespace

void PathSearch::Dfs(int v, const AdjacencyMatrix& mat, std::vector<bool>& used, std::vector<int>& foundVs) {
    BitSetSearch search(mat);
    search.Clear();
    for (int i = 0; i < search.VertexCount(); ++i) {
        if (used[static_cast<size_t>(i)]) search.Mark(i);
    }
    search.AppendPath(search.Run(v), foundVs);
    for (int i = 0; i < search.VertexCount(); ++i) used[static_cast<size_t>(i)] = search.IsMarked(i);
}

std::vector<int> PathSearch::FindPath(const AdjacencyMatrix& mat, const PathRule& rule) {
    if (rule.bound < 1) {
        if (rule.bound == 0) engine::LogInfo("BAD!");  // the generators' only diagnostic output
        return {};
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

    const std::optional<Board> board = Board::Of(mat, rule);
    if (!board) return FindPathOnBitSets(mat, rule);
    return board->words == 1 ? FindPathOnBoardOf<1>(*board, rule) : FindPathOnBoardOf<2>(*board, rule);
}

}  // namespace spinfall
