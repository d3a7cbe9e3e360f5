#pragma once

#include <string_view>

namespace engine {

class Settings;

enum class BannerPosition { kBottom, kTop };
// kScreenWidth: as wide as the screen, with the height the provider picks for that width.
enum class BannerSize { kScreenWidth, kStandard };

std::string_view ToString(BannerPosition position);
std::string_view ToString(BannerSize size);

// Advertising: a banner strip and full-screen interstitials, and the player's stored consent choice.
//
// Every call comes from the frame loop's thread. Calls are safe in any order and any number of times:
// showing what is shown or hiding what is hidden does nothing.
class AdService {
public:
    virtual ~AdService() = default;

    virtual void Initialize() = 0;
    // True only when the player's stored consent choice is an acceptance; a stored refusal and no
    // stored choice both give false.
    virtual bool IsConsentAccepted() const = 0;
    // Stores the player's choice (made in the consent scene); it is kept across runs.
    virtual void SetConsent(bool accepted) = 0;
    virtual void ShowBanner(BannerPosition position, BannerSize size) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;

    // Called once per frame by the app with a monotonic clock in seconds; runs the provider's timers.
    virtual void Tick(double /*nowSeconds*/) {}
};

struct LocalAdSettings {
    double interstitialSeconds = 4.0;    // s, the card closes by itself after this
    double skippableAfterSeconds = 1.0;  // s, the card's skip button works from then on
};

// The offline provider: house adverts drawn by the game's own UI. This class keeps the state that
// the drawing reads (whether a banner or the interstitial card is up, where, for how long) and takes
// the card's skip; it draws nothing itself.
//
// The consent choice is stored in the settings under kConsentKey: 0 no choice, 1 accepted, 2 refused.
class LocalAdService final : public AdService {
public:
    static constexpr std::string_view kConsentKey = "AdConsent";

    explicit LocalAdService(Settings& settings, LocalAdSettings tuning = {});

    void Initialize() override;
    bool IsConsentAccepted() const override;
    void SetConsent(bool accepted) override;
    void ShowBanner(BannerPosition position, BannerSize size) override;
    void HideBanner() override;
    void ShowInterstitial() override;
    void Tick(double nowSeconds) override;

    bool IsInitialized() const { return _initialized; }

    bool IsBannerShown() const { return _bannerShown; }
    BannerPosition GetBannerPosition() const { return _bannerPosition; }
    BannerSize GetBannerSize() const { return _bannerSize; }

    bool IsInterstitialShowing() const { return _interstitialShowing; }
    // Seconds since the card appeared, as of the latest Tick; 0 when it is not showing.
    double InterstitialElapsedSeconds() const;
    bool CanSkipInterstitial() const;
    // The card's skip button: closes the card once it is skippable; returns whether it closed.
    bool SkipInterstitial();
    // How many cards have been shown in this run (the drawing may rotate its house adverts by it).
    int InterstitialCount() const { return _interstitialCount; }

private:
    Settings& _settings;
    LocalAdSettings _tuning;
    double _now = 0.0;
    bool _initialized = false;
    bool _bannerShown = false;
    BannerPosition _bannerPosition = BannerPosition::kBottom;
    BannerSize _bannerSize = BannerSize::kScreenWidth;
    bool _interstitialShowing = false;
    double _interstitialStart = 0.0;
    int _interstitialCount = 0;
};

}  // namespace engine
