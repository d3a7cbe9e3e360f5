#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings;

// The platform's leaderboard: the local player's sign-in and the leaderboard screen.
//
// Authenticate() only starts the sign-in: its callback is never called from inside it, but later from
// Tick(), on the frame loop's thread, exactly once per call.
class LeaderboardService {
public:
    using AuthenticateCallback = std::function<void(bool success)>;

    virtual ~LeaderboardService() = default;

    virtual void Authenticate(AuthenticateCallback callback) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void ShowLeaderboard() = 0;

    // Called once per frame by the app with a monotonic clock in seconds; finished sign-ins call back here.
    virtual void Tick(double nowSeconds) = 0;
};

// The offline provider: the local player always signs in, and the leaderboard is a table of this
// device's best scores kept in the settings (keys "Leaderboard.0" .. "Leaderboard.9", best first),
// shown as an overlay by the game's own UI. This class keeps the table and whether the overlay is up;
// it draws nothing itself.
//
// The game stores its best score under "BestScore"; the table takes that value in whenever it is
// shown, so it fills up without the game reporting scores. ReportScore() adds one directly.
class LocalLeaderboardService final : public LeaderboardService {
public:
    static constexpr size_t kTableSize = 10;
    static constexpr std::string_view kKeyPrefix = "Leaderboard.";
    static constexpr std::string_view kBestScoreKey = "BestScore";

    explicit LocalLeaderboardService(Settings& settings);

    void Authenticate(AuthenticateCallback callback) override;
    bool IsAuthenticated() const override { return _authenticated; }
    void ShowLeaderboard() override;
    void Tick(double nowSeconds) override;

    std::string LocalPlayerName() const { return "You"; }

    // Adds a score to the table when it is positive, not in it yet, and beats the lowest of a full
    // table. Returns whether the table changed.
    bool ReportScore(int32_t score);
    // The table, best first; at most kTableSize distinct positive scores.
    std::vector<int32_t> Entries() const;

    bool IsLeaderboardShown() const { return _shown; }
    // The overlay's close button.
    void HideLeaderboard() { _shown = false; }

private:
    void StoreEntries(const std::vector<int32_t>& entries);

    Settings& _settings;
    bool _authenticated = false;
    bool _shown = false;
    std::vector<AuthenticateCallback> _pending;
};

}  // namespace engine
