/*
 * Runs one scripted exchange through the bundled recording fakes. Requests go to three services,
 * their answers are held back until the test releases them, and the shared list must show the
 * calls in the order they were made.
 */
#include "fakes/RecordingServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::fakes {
namespace {

TEST(RecordingServicesTest, RecordsCallsInOrderAcrossServicesAndAnswersWhenTold) {
    RecordingServices services;
    RegionResult region = RegionResult::kUndetermined;
    bool signedIn = false;
    services.consentRegion.CheckRegion({RegionDetectionMethod::kLocale, RegionDetectionMethod::kTimeZone},
                                       [&](RegionResult r) { region = r; });
    services.ads.Initialize();
    services.ads.ShowBanner(BannerPosition::kBottom, BannerSize::kScreenWidth);
    services.leaderboard.Authenticate([&](bool ok) { signedIn = ok; });
    EXPECT_FALSE(services.ads.IsConsentAccepted());

    // Each callback runs inside its answering call, so both locals are set before the checks.
    // Answers are not recorded, so the shared list still ends at IsConsentAccepted.
    services.consentRegion.AnswerRegion(RegionResult::kInEea);
    services.leaderboard.CompleteAuthentication(true);
    EXPECT_EQ(region, RegionResult::kInEea);
    EXPECT_TRUE(signedIn);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"CheckRegion(locale, time-zone)", "Initialize",
                                                        "ShowBanner(bottom, screen-width)", "Authenticate",
                                                        "IsConsentAccepted"}));
    // The consent query counts as the third call.
    EXPECT_EQ(services.ads.calls.size(), 3u);
}

}  // namespace
}  // namespace engine::fakes
