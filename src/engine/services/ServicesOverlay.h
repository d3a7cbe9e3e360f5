#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/services/LeaderboardService.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Image;
class LocalAdService;
class RectTransform;
class Text;
class Transform;

// Looks of the overlay: sizes in UI layout units of the 1080 x 1920 reference screen.
struct ServicesOverlaySettings {
    int sortOrder = 1000;                // over every canvas of the game
    float bannerHeight = 150.0f;         // the game keeps its own bottom hint above ~180
    float standardBannerWidth = 960.0f;  // BannerSize::kStandard; kScreenWidth spans the screen

    Color ink{0.12f, 0.14f, 0.30f, 1.0f};      // titles and numbers, the game's own text colour
    Color softInk{0.42f, 0.45f, 0.58f, 1.0f};  // secondary lines
    Color card{1.0f, 1.0f, 1.0f, 1.0f};
    Color dim{0.04f, 0.06f, 0.16f, 0.62f};    // over the game behind a card
    Color adTag{1.0f, 0.80f, 0.28f, 1.0f};    // the "Ad" mark
    Color button{0.25f, 0.45f, 0.95f, 1.0f};  // Skip and Close
    Color rowTint{0.94f, 0.95f, 1.0f, 1.0f};  // every other leaderboard row
};

// Draws the offline platform providers with the game's own UI: the local ad provider's house banner
// strip and its skippable interstitial card, and the local leaderboard's best-scores card.
//
// Put it on an object of its own. When it wakes it makes that object a Canvas (sortOrder from the
// settings, over the game's canvases) and builds every piece hidden as children of it; each frame
// (Update) it shows and fills the pieces from the providers' state, so whatever calls the providers
// (game code, buttons, the app's Tick) is reflected on the next frame at the latest. The Skip and
// Close buttons call the providers and refresh at once.
//
// The providers are `ads` and `leaderboard` when set before the object wakes; otherwise the scene's
// AdService and LeaderboardService when they are the local ones. With neither, the overlay shows
// nothing. The dimmed backdrops of the cards and the banner take pointer hits, so touches on them
// never reach the game or its buttons below.
class ServicesOverlay : public Component {
public:
    ServicesOverlaySettings settings;
    LocalAdService* ads = nullptr;
    LocalLeaderboardService* leaderboard = nullptr;

    // The pieces, built when the component wakes (nullptr before).
    GameObject* banner() const { return _banner; }
    GameObject* interstitial() const { return _interstitial; }
    Button* skipButton() const { return _skipButton; }
    GameObject* leaderboardCard() const { return _leaderboard; }
    Button* closeButton() const { return _closeButton; }
    // Row i of the table (0 is the best): shown while the table has more than i entries.
    struct Row {
        GameObject* object = nullptr;
        Text* rank = nullptr;
        Text* name = nullptr;
        Text* score = nullptr;
    };
    const Row& row(size_t i) const { return _rows.at(i); }
    Text* interstitialTitle() const { return _interstitialTitle; }

    // Shows and fills the pieces from the providers' current state; Update calls it every frame.
    void Refresh();

protected:
    void Awake() override;
    void Update() override;

private:
    void BuildBanner(Transform& root);
    void BuildInterstitial(Transform& root);
    void BuildLeaderboard(Transform& root);
    void RefreshBanner();
    void RefreshInterstitial();
    void RefreshLeaderboard();

    // The images of a little maze picture that take the advert's colour.
    struct Badge {
        Image* plate = nullptr;
        Image* hole = nullptr;
        Image* gap = nullptr;
        void SetColor(const Color& color) const;
    };
    static Badge BuildBadge(Transform& parent, float size, float cornerRadius);
    void BuildDim(GameObject& object) const;

    Canvas* _canvas = nullptr;

    GameObject* _banner = nullptr;
    RectTransform* _bannerRect = nullptr;
    RectTransform* _bannerShadow = nullptr;
    Badge _bannerBadge;
    Text* _bannerLine = nullptr;
    int _bannerAdvert = -1;

    GameObject* _interstitial = nullptr;
    Badge _interstitialArt;
    Text* _interstitialTitle = nullptr;
    Text* _interstitialLine = nullptr;
    Button* _skipButton = nullptr;
    int _shownAdvert = -1;

    GameObject* _leaderboard = nullptr;
    RectTransform* _leaderboardFrame = nullptr;
    Text* _emptyNote = nullptr;
    Button* _closeButton = nullptr;
    std::array<Row, LocalLeaderboardService::kTableSize> _rows{};
};

}  // namespace engine
