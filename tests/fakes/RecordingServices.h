#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/AdService.h"
#include "engine/services/ConsentRegionService.h"
#include "engine/services/LeaderboardService.h"

// Fakes of the platform services that record every call, in order, as a short text such as
// "ShowBanner(bottom, screen-width)". Each fake keeps its own list in `calls`; RecordingServices
// bundles one of each and also records all of them into one shared list, to check the order across
// services. Asynchronous answers are given by the test (AnswerRegion, CompleteAuthentication), never
// by Tick, which is not recorded.
namespace engine::fakes {

class RecordingAdService final : public AdService {
public:
    bool consentAccepted = false;  // what IsConsentAccepted() answers; SetConsent() changes it
    mutable std::vector<std::string> calls;
    std::vector<std::string>* sharedCalls = nullptr;

    void Initialize() override { Record("Initialize"); }
    bool IsConsentAccepted() const override {
        Record("IsConsentAccepted");
        return consentAccepted;
    }
    void SetConsent(bool accepted) override {
        Record(accepted ? "SetConsent(true)" : "SetConsent(false)");
        consentAccepted = accepted;
    }
    void ShowBanner(BannerPosition position, BannerSize size) override {
        Record("ShowBanner(" + std::string(ToString(position)) + ", " + std::string(ToString(size)) + ")");
    }
    void HideBanner() override { Record("HideBanner"); }
    void ShowInterstitial() override { Record("ShowInterstitial"); }

private:
    void Record(std::string call) const {
        if (sharedCalls != nullptr) sharedCalls->push_back(call);
        calls.push_back(std::move(call));
    }
};

class RecordingConsentRegionService final : public ConsentRegionService {
public:
    std::vector<std::string> calls;
    std::vector<std::string>* sharedCalls = nullptr;
    std::vector<std::vector<RegionDetectionMethod>> checks;  // the method list of every check

    void CheckRegion(std::vector<RegionDetectionMethod> methods, RegionCallback callback) override {
        std::string call = "CheckRegion(";
        for (size_t i = 0; i < methods.size(); ++i) {
            call += (i > 0 ? ", " : "") + std::string(ToString(methods[i]));
        }
        Record(call + ")");
        checks.push_back(std::move(methods));
        _pending.push_back(std::move(callback));
    }
    void Tick(double /*nowSeconds*/) override {}
    // Answers with `answerWithoutWaiting`; counted in `withoutWaitingQueries`, not recorded as a call.
    RegionResult AnswerWithoutWaiting(const std::vector<RegionDetectionMethod>& methods) override {
        ++withoutWaitingQueries;
        withoutWaitingMethods = methods;
        return answerWithoutWaiting;
    }
    RegionResult answerWithoutWaiting = RegionResult::kUndetermined;
    int withoutWaitingQueries = 0;
    std::vector<RegionDetectionMethod> withoutWaitingMethods;

    size_t PendingChecks() const { return _pending.size(); }
    // Answers the oldest unanswered check.
    void AnswerRegion(RegionResult result) {
        if (_pending.empty()) {
            ADD_FAILURE() << "AnswerRegion without a pending CheckRegion";
            return;
        }
        RegionCallback callback = std::move(_pending.front());
        _pending.erase(_pending.begin());
        if (callback) callback(result);
    }

private:
    void Record(std::string call) {
        if (sharedCalls != nullptr) sharedCalls->push_back(call);
        calls.push_back(std::move(call));
    }

    std::vector<RegionCallback> _pending;
};

class RecordingLeaderboardService final : public LeaderboardService {
public:
    std::vector<std::string> calls;
    std::vector<std::string>* sharedCalls = nullptr;
    bool authenticated = false;

    void Authenticate(AuthenticateCallback callback) override {
        Record("Authenticate");
        _pending.push_back(std::move(callback));
    }
    bool IsAuthenticated() const override { return authenticated; }
    void ShowLeaderboard() override { Record("ShowLeaderboard"); }
    void Tick(double /*nowSeconds*/) override {}

    size_t PendingAuthentications() const { return _pending.size(); }
    // Completes the oldest unanswered Authenticate().
    void CompleteAuthentication(bool success) {
        if (_pending.empty()) {
            ADD_FAILURE() << "CompleteAuthentication without a pending Authenticate";
            return;
        }
        AuthenticateCallback callback = std::move(_pending.front());
        _pending.erase(_pending.begin());
        authenticated = success;
        if (callback) callback(success);
    }

private:
    void Record(std::string call) {
        if (sharedCalls != nullptr) sharedCalls->push_back(call);
        calls.push_back(std::move(call));
    }

    std::vector<AuthenticateCallback> _pending;
};

// One fake of each service, all recording into `calls` as well as their own lists.
struct RecordingServices {
    std::vector<std::string> calls;
    RecordingAdService ads;
    RecordingConsentRegionService consentRegion;
    RecordingLeaderboardService leaderboard;

    RecordingServices() {
        ads.sharedCalls = &calls;
        consentRegion.sharedCalls = &calls;
        leaderboard.sharedCalls = &calls;
    }
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;
};

}  // namespace engine::fakes
