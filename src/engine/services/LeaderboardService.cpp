/*
 * Answers sign-ins for an offline player and keeps a table of best scores in the settings. Sign-in
 * requests wait in a queue until the next Tick, which reports success to them. The table has no
 * copy in memory: a reported score is merged into a list freshly read from the stored slots, and
 * the list is then written back. Showing the board first merges in the game's saved best score,
 * then raises a flag for the UI to read.
 */
#include "engine/services/LeaderboardService.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/storage/Settings.h"

namespace engine {

namespace {
std::string EntryKey(size_t index) {
    return std::string(LocalLeaderboardService::kKeyPrefix) + std::to_string(index);
}
}  // namespace

LocalLeaderboardService::LocalLeaderboardService(Settings& settings) : _settings(settings) {}

void LocalLeaderboardService::Authenticate(AuthenticateCallback callback) {
    _pending.push_back(std::move(callback));
}

void LocalLeaderboardService::Tick(double /*nowSeconds*/) {
    if (_pending.empty()) return;
    // Taken first: a callback may call Authenticate() again, answered on the next Tick.
    std::vector<AuthenticateCallback> due = std::exchange(_pending, {});
    // Set before the callbacks run, so one that asks IsAuthenticated() already gets true.
    _authenticated = true;
    for (AuthenticateCallback& callback : due) {
        if (callback) callback(true);
    }
}

void LocalLeaderboardService::ShowLeaderboard() {
    ReportScore(_settings.GetInt(kBestScoreKey, 0));
    _shown = true;
}

std::vector<int32_t> LocalLeaderboardService::Entries() const {
    // The stored table is read defensively: a hand-edited file may hold gaps, duplicates, or
    // scores out of order.
    std::vector<int32_t> entries;
    for (size_t i = 0; i < kTableSize; ++i) {
        const int32_t score = _settings.GetInt(EntryKey(i), 0);
        if (score > 0 && std::find(entries.begin(), entries.end(), score) == entries.end()) {
            entries.push_back(score);
        }
    }
    std::sort(entries.begin(), entries.end(), std::greater<>());
    return entries;
}

bool LocalLeaderboardService::ReportScore(int32_t score) {
    if (score <= 0) return false;
    std::vector<int32_t> entries = Entries();
    if (std::find(entries.begin(), entries.end(), score) != entries.end()) return false;
    // Entries() sorts best first, so back() is the lowest. In a full table ending in 50, a 40
    // stops here, while a 60 goes in and pushes the 50 out.
    if (entries.size() == kTableSize && score <= entries.back()) return false;
    entries.insert(std::upper_bound(entries.begin(), entries.end(), score, std::greater<>()), score);
    if (entries.size() > kTableSize) entries.pop_back();
    StoreEntries(entries);
    return true;
}

void LocalLeaderboardService::StoreEntries(const std::vector<int32_t>& entries) {
    for (size_t i = 0; i < kTableSize; ++i) {
        const std::string key = EntryKey(i);
        if (i < entries.size()) {
            _settings.SetInt(key, entries[i]);
        } else if (_settings.HasKey(key)) {
            _settings.SetInt(key, 0);  // an empty slot
        }
    }
}

}  // namespace engine
