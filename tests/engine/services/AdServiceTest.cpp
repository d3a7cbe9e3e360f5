/*
 * Drives the local ad service by hand through stored consent, a timed interstitial and a banner.
 * Time comes in through Tick, so the tests move the clock without waiting. Consent is kept in the
 * settings object, so a new service over the same settings reads it back.
 */
#include "engine/services/AdService.h"

#include <gtest/gtest.h>

#include "engine/storage/Settings.h"

namespace engine {
namespace {

TEST(LocalAdServiceTest, ConsentIsStoredAndSavedAtOnce) {
    MemorySettings settings;
    EXPECT_FALSE(LocalAdService(settings).IsConsentAccepted());  // no stored choice
    LocalAdService ads(settings);
    ads.SetConsent(false);
    EXPECT_FALSE(LocalAdService(settings).IsConsentAccepted());
    ads.SetConsent(true);
    EXPECT_TRUE(LocalAdService(settings).IsConsentAccepted());
    // One save for each SetConsent call; reading adds none.
    EXPECT_EQ(settings.SaveCount(), 2);
}

TEST(LocalAdServiceTest, InterstitialIsSkippableAfterASecondAndClosesByItself) {
    MemorySettings settings;
    LocalAdService ads(settings, {.interstitialSeconds = 4.0, .skippableAfterSeconds = 1.0});
    // The card counts from the latest Tick: shown at 10, it can be skipped from 11.
    ads.Tick(10.0);
    ads.ShowInterstitial();
    ads.ShowInterstitial();  // already up: no restart, no second card
    EXPECT_EQ(ads.InterstitialCount(), 1);
    ads.Tick(10.5);
    EXPECT_FALSE(ads.SkipInterstitial());
    EXPECT_TRUE(ads.IsInterstitialShowing());
    ads.Tick(11.0);
    EXPECT_TRUE(ads.SkipInterstitial());
    EXPECT_FALSE(ads.IsInterstitialShowing());

    // The second card starts at 11, so it closes at 11 + 4 = 15.
    ads.ShowInterstitial();
    ads.Tick(14.9);
    EXPECT_TRUE(ads.IsInterstitialShowing());
    ads.Tick(15.0);
    EXPECT_FALSE(ads.IsInterstitialShowing());
}

TEST(LocalAdServiceTest, BannerShowAndHideAreIdempotent) {
    MemorySettings settings;
    LocalAdService ads(settings);
    // Hiding with no banner up must do no harm.
    ads.HideBanner();
    ads.ShowBanner(BannerPosition::kBottom, BannerSize::kScreenWidth);
    ads.ShowBanner(BannerPosition::kBottom, BannerSize::kScreenWidth);
    EXPECT_TRUE(ads.IsBannerShown());
    EXPECT_EQ(ads.GetBannerPosition(), BannerPosition::kBottom);
    ads.HideBanner();
    ads.HideBanner();
    EXPECT_FALSE(ads.IsBannerShown());
}

}  // namespace
}  // namespace engine
