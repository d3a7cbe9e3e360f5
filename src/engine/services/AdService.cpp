/*
 * Keeps the advert state that the game's UI reads, and stores the consent choice in the settings.
 * Time enters only through Tick: ShowInterstitial stamps the card with the latest clock value, and
 * the card's age, skipping and self-closing all follow from that stamp.
 */
#include "engine/services/AdService.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

namespace engine {

namespace {
// These values are saved across runs, so renumbering them would change the meaning of stored
// choices.
constexpr int32_t kConsentNone = 0;
constexpr int32_t kConsentAccepted = 1;
constexpr int32_t kConsentRefused = 2;
}  // namespace

std::string_view ToString(BannerPosition position) {
    return position == BannerPosition::kBottom ? "bottom" : "top";
}

std::string_view ToString(BannerSize size) {
    return size == BannerSize::kScreenWidth ? "screen-width" : "standard";
}

LocalAdService::LocalAdService(Settings& settings, LocalAdSettings tuning)
    : _settings(settings), _tuning(tuning) {}

void LocalAdService::Initialize() {
    if (_initialized) return;
    _initialized = true;
    LogInfo("ads: local house adverts (offline provider)");
}

bool LocalAdService::IsConsentAccepted() const {
    // A missing key reads as no choice, and any stored value but 1 counts as not accepted.
    return _settings.GetInt(kConsentKey, kConsentNone) == kConsentAccepted;
}

void LocalAdService::SetConsent(bool accepted) {
    _settings.SetInt(kConsentKey, accepted ? kConsentAccepted : kConsentRefused);
    // The choice decides the next launch's first scene; do not leave it to the delayed save.
    _settings.Flush();
}

void LocalAdService::ShowBanner(BannerPosition position, BannerSize size) {
    _bannerShown = true;
    _bannerPosition = position;
    _bannerSize = size;
}

void LocalAdService::HideBanner() {
    _bannerShown = false;
}

void LocalAdService::ShowInterstitial() {
    // A second call while a card is up neither restarts its timer nor counts as another card.
    if (_interstitialShowing) return;
    _interstitialShowing = true;
    _interstitialStart = _now;
    ++_interstitialCount;
}

void LocalAdService::Tick(double nowSeconds) {
    _now = nowSeconds;
    // With the default tuning, a card stamped at 10.0 can be skipped from 11.0 and closes on the
    // first Tick at 14.0 or later.
    if (_interstitialShowing && InterstitialElapsedSeconds() >= _tuning.interstitialSeconds) {
        _interstitialShowing = false;
    }
}

double LocalAdService::InterstitialElapsedSeconds() const {
    return _interstitialShowing ? _now - _interstitialStart : 0.0;
}

bool LocalAdService::CanSkipInterstitial() const {
    return _interstitialShowing && InterstitialElapsedSeconds() >= _tuning.skippableAfterSeconds;
}

bool LocalAdService::SkipInterstitial() {
    if (!CanSkipInterstitial()) return false;
    _interstitialShowing = false;
    return true;
}

}  // namespace engine
