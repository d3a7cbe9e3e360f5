/*
 * Draws the offline services' on-screen parts: a banner strip, a full-screen advert card and a
 * best-scores card, all built in code under one canvas. Awake finds the two services, builds the
 * elements once and hides them. From then on Refresh, run by Update and after a button press,
 * polls the services and copies their state to the elements. The services own that state, so a
 * button calls its service first and then refreshes instead of hiding its card. The refresh
 * methods use the pointers the builders store without testing them, so the builders must run
 * first.
 */
#include "engine/services/ServicesOverlay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The house adverts: the game advertises itself. The banner and the cards take turns through them.
struct HouseAdvert {
    const char* banner;  // the banner's second line
    const char* title;   // the card's headline
    const char* line;    // the card's short line under it
    Color color;         // the picture's plate
};

// The order is the order of turns: the run's first card shows the first entry. Texts hold their
// own line breaks, so a new one must be broken to fit the card.
const HouseAdvert kAdverts[] = {
    {"New mazes every day",
     "New mazes every day",
     "Three mazes a level,\nand no last level.",
     {0.30f, 0.45f, 0.95f, 1.0f}},
    {"Up to 500 balls",
     "Keep it turning",
     "Hundreds of balls roll out\nunder real physics.",
     {0.96f, 0.52f, 0.36f, 1.0f}},
    {"Go for perfect!", "Go for perfect", "Clear a maze fast\nfor a bonus.", {0.22f, 0.72f, 0.52f, 1.0f}},
};
// Taken from the array, so an advert can be added or removed without touching the code that
// rotates them.
constexpr int kAdvertCount = static_cast<int>(sizeof(kAdverts) / sizeof(kAdverts[0]));

const Color kBall{1.0f, 0.84f, 0.20f, 1.0f};
// The length also sets how many ranks get a medal disc with a white number; the ranks after them
// use kPlainRank.
const Color kMedals[] = {
    {1.0f, 0.74f, 0.18f, 1.0f}, {0.66f, 0.70f, 0.80f, 1.0f}, {0.84f, 0.54f, 0.30f, 1.0f}};
const Color kPlainRank{0.86f, 0.89f, 0.98f, 1.0f};

constexpr const char* kRegularFont = "DejaVu Sans";

// The leaderboard card: its header, the rows from kFirstRow down, and room for the Close button.
constexpr float kRowHeight = 96.0f;
constexpr float kRowWidth = 800.0f;
// Negative because y grows upward and the rows are anchored to the card's top edge.
constexpr float kFirstRow = -290.0f;  // centre of the first row, from the card's top
constexpr size_t kMinRows = 3;        // the height kept for a short or empty table
constexpr float kCardFooter = 230.0f;

// From the centre of the first row to the bottom of the last there are rows - 0.5 row heights. An
// empty table counts as three rows: 290 + 96 * 2.5 + 230 = 760. Ten rows give 290 + 96 * 9.5 + 230
// = 1432.
float LeaderboardCardHeight(size_t rows) {
    return -kFirstRow + kRowHeight * (static_cast<float>(std::max(rows, kMinRows)) - 0.5f) + kCardFooter;
}

// The % operator keeps the sign of the dividend, so a negative remainder is lifted into
// 0..count-1: with count 3, 4 gives 1 and -1 gives 2. `count` must be positive.
int Wrap(int value, int count) {
    const int r = value % count;
    return r < 0 ? r + count : r;
}

// A UI element under `parent`, anchored at one point of it.
RectTransform& Element(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size) {
    GameObject& object = parent.gameObject().scene().CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    // Both anchors are the same point, so sizeDelta is the plain size. With the pivot in the
    // middle, `position` is the offset from the anchor to the element's centre, which is why
    // callers add half widths to their margins.
    rect.SetAnchors(anchor, anchor);
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

// An element that covers its parent, inset by `inset` units on every side.
RectTransform& Fill(Transform& parent, const std::string& name, float inset = 0.0f) {
    // Once the anchors span the parent, sizeDelta is added to the parent's size: an inset of 6
    // takes 12 off each dimension, 6 per side. A negative inset makes the element larger than its
    // parent.
    RectTransform& rect = Element(parent, name, {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(-2.0f * inset));
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    return rect;
}

Image& Panel(RectTransform& rect, const Color& color, float cornerRadius = 0.0f) {
    auto& image = rect.gameObject().AddComponent<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

// Puts the Text on the object of `rect` itself. Where that object already has a Panel, callers
// pass a Fill child, so that picture and text are separate elements. Without a font name the
// component keeps its own default.
Text& Label(RectTransform& rect, const std::string& text, float fontSize, const Color& color,
            HorizontalAlign align = HorizontalAlign::kCenter, const char* font = nullptr) {
    auto& label = rect.gameObject().AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.horizontalAlign = align;
    if (font) label.font = font;
    return label;
}

// A rounded pill button with a white label.
Button& PillButton(Transform& parent, const std::string& name, const std::string& text, glm::vec2 position,
                   const Color& color) {
    // Anchored to the parent's bottom centre, so position.y is the height of the button's centre
    // above that edge: 112 puts a 128 high button between 48 and 176.
    RectTransform& rect = Element(parent, name, {0.5f, 0.0f}, position, {420.0f, 128.0f});
    // The radius is half the height of 128, which makes both ends half circles.
    Panel(rect, color, 64.0f);
    auto& button = rect.gameObject().AddComponent<Button>();
    Label(Fill(rect.transform(), "Label"), text, 54.0f, Color::White());
    return button;
}

// A white card with a soft shadow under it, centred in `parent`; the card takes pointer hits. Both
// fill `frame`, so resizing the frame resizes the card and its shadow.
RectTransform& Card(Transform& parent, glm::vec2 size, const ServicesOverlaySettings& looks,
                    RectTransform** frame = nullptr) {
    // The frame has no picture of its own. The shadow is created before the card so that it lies
    // under it, 6 units larger on each side and moved 14 down.
    RectTransform& box = Element(parent, "Card Frame", {0.5f, 0.5f}, {0, 0}, size);
    if (frame) *frame = &box;
    RectTransform& shadow = Fill(box.transform(), "Shadow", -6.0f);
    shadow.anchoredPosition = {0.0f, -14.0f};
    Panel(shadow, {0, 0, 0, 0.16f}, 62.0f);
    RectTransform& card = Fill(box.transform(), "Card");
    card.raycastTarget = true;
    Panel(card, looks.card, 56.0f);
    return card;
}

// The small yellow "Ad" mark.
void AdTag(Transform& parent, glm::vec2 anchor, glm::vec2 position, const ServicesOverlaySettings& looks) {
    // Callers that place the tag by its edge add half of this size, 46 and 29, to their margins.
    RectTransform& tag = Element(parent, "Ad Tag", anchor, position, {92.0f, 58.0f});
    Panel(tag, looks.adTag, 16.0f);
    Label(Fill(tag.transform(), "Label"), "Ad", 36.0f, looks.ink);
}

}  // namespace

// The ring is a white disc with a smaller disc and a bar laid over it. Those two pass for openings
// only while they have the plate's colour, so all three must change together.
void ServicesOverlay::Badge::SetColor(const Color& color) const {
    plate->color = color;
    hole->color = color;
    gap->color = color;
}

// A little picture of the game: a ring with an opening at the top and three balls at its bottom, on
// a coloured plate.
ServicesOverlay::Badge ServicesOverlay::BuildBadge(Transform& parent, float size, float cornerRadius) {
    // The plate, hole and gap start white, so the picture shows no ring until SetColor is called.
    // `size` sets the proportions of the drawing, while the plate fills `parent`, which may be
    // wider.
    Badge badge;
    RectTransform& plate = Fill(parent, "Plate");
    badge.plate = &Panel(plate, Color::White(), cornerRadius);
    const float ring = size * 0.70f;
    const float thickness = size * 0.10f;
    Panel(Element(plate.transform(), "Ring", {0.5f, 0.5f}, {0, 0}, glm::vec2(ring)), Color::White(), ring);
    // The band shows on both sides of the hole, hence twice the thickness: for size 100 the ring
    // is 70 across, the band 10 and the hole 50.
    const float hole = ring - 2.0f * thickness;
    badge.hole = &Panel(Element(plate.transform(), "Hole", {0.5f, 0.5f}, {0, 0}, glm::vec2(hole)),
                        Color::White(), hole);
    // Centred on the band at the top: for size 100 the band runs from 25 to 35 above the centre
    // and the bar sits at 30. Its 2 extra units reach past the band on both edges, so no white
    // line is left there.
    badge.gap = &Panel(Element(plate.transform(), "Gap", {0.5f, 0.5f}, {0.0f, (ring - thickness) * 0.5f},
                               {size * 0.16f, thickness + 2.0f}),
                       Color::White());
    const float ball = size * 0.105f;
    // Height of the lowest ball's centre. For size 100 the hole ends at -25 and a ball is 10.5
    // across, so the centre is at about -18.5 and the ball ends about 1.3 above the hole's edge.
    const float rest = -hole * 0.5f + ball * 0.62f;
    // Three balls form the bottom row, the outer two slightly raised to follow the curve, and two
    // more lie above the gaps between them.
    const glm::vec2 balls[] = {{-ball * 1.02f, rest + ball * 0.12f},
                               {ball * 0.02f, rest},
                               {ball * 1.04f, rest + ball * 0.14f},
                               {-ball * 0.48f, rest + ball * 0.95f},
                               {ball * 0.56f, rest + ball * 0.97f}};
    for (const glm::vec2& at : balls)
        Panel(Element(plate.transform(), "Ball", {0.5f, 0.5f}, at, glm::vec2(ball)), kBall, ball);
    return badge;
}

// A backdrop over the whole screen that dims the game and swallows every touch.
void ServicesOverlay::BuildDim(GameObject& object) const {
    // The rect goes on the overlay's root object itself, so switching that one object on or off
    // shows or hides the backdrop together with the card built under it.
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.sizeDelta = {0.0f, 0.0f};
    rect.raycastTarget = true;
    Panel(rect, settings.dim);
}

void ServicesOverlay::Awake() {
    // A service set beforehand is kept. Otherwise the concrete type is looked up first, then the
    // interface; the cast gives null for a different provider, and this overlay then shows nothing
    // for that service.
    if (!ads) ads = scene().Service<LocalAdService>();
    if (!ads) ads = dynamic_cast<LocalAdService*>(scene().Service<AdService>());
    if (!leaderboard) leaderboard = scene().Service<LocalLeaderboardService>();
    if (!leaderboard)
        leaderboard = dynamic_cast<LocalLeaderboardService*>(scene().Service<LeaderboardService>());

    _canvas = gameObject().GetComponent<Canvas>();
    if (!_canvas) _canvas = &gameObject().AddComponent<Canvas>();
    _canvas->sortOrder = settings.sortOrder;

    // Later siblings draw over earlier ones: a card covers the banner, the leaderboard covers an advert.
    BuildBanner(transform());
    BuildInterstitial(transform());
    BuildLeaderboard(transform());
    // Brings the elements in line with the services at once, without waiting for the first Update.
    Refresh();
}

// The services send no notice of changes, so their state is polled every frame.
void ServicesOverlay::Update() {
    Refresh();
}

void ServicesOverlay::Refresh() {
    RefreshBanner();
    RefreshInterstitial();
    RefreshLeaderboard();
}

// --- Banner ---------------------------------------------------------------------------------------

void ServicesOverlay::BuildBanner(Transform& root) {
    _banner = &root.gameObject().scene().CreateObject("Ad Banner", &root);
    _bannerRect = &_banner->AddComponent<RectTransform>();
    _bannerRect->raycastTarget = true;  // a tap on the advert is the advert's, not the maze's
    Panel(*_bannerRect, settings.card);

    // A soft edge toward the game: a faint band just outside the strip (placed by RefreshBanner).
    _bannerShadow = &Element(_banner->transform(), "Edge", {0.5f, 1.0f}, {0, 0}, {0, 0});
    Panel(*_bannerShadow, {settings.ink.r, settings.ink.g, settings.ink.b, 0.10f});

    // The badge, then two lines of text beside it, all vertically centred in the strip.
    const float badge = settings.bannerHeight - 40.0f;
    // The badge is 40 units lower than the strip, which leaves 20 above and below. Its centre is
    // half a badge past the left margin of 36.
    RectTransform& badgeRect =
        Element(_banner->transform(), "Badge", {0.0f, 0.5f}, {36.0f + badge * 0.5f, 0.0f}, glm::vec2(badge));
    _bannerBadge = BuildBadge(badgeRect.transform(), badge, badge * 0.26f);

    // Left edge of both text lines: margin, badge, then a gap of 28. The boxes are 600 wide and
    // placed by their centre, hence the 300 added below.
    const float textLeft = 36.0f + badge + 28.0f;
    RectTransform& title =
        Element(_banner->transform(), "Title", {0.0f, 0.5f}, {textLeft + 300.0f, 24.0f}, {600.0f, 60.0f});
    Label(title, "Spinfall", 50.0f, settings.ink, HorizontalAlign::kLeft);
    RectTransform& line =
        Element(_banner->transform(), "Line", {0.0f, 0.5f}, {textLeft + 300.0f, -30.0f}, {600.0f, 50.0f});
    _bannerLine = &Label(line, "", 38.0f, settings.softInk, HorizontalAlign::kLeft, kRegularFont);

    // On the right: the "Ad" mark, then a "Play" pill, as a house advert would end.
    RectTransform& play =
        Element(_banner->transform(), "Play", {1.0f, 0.5f}, {-36.0f - 110.0f, 0.0f}, {220.0f, 88.0f});
    Panel(play, settings.button, 44.0f);
    Label(Fill(play.transform(), "Label"), "Play", 42.0f, Color::White());
    // Counted from the right edge: margin 36, pill 220, gap 24 and half the tag, 46, put the
    // centre at -326. The tag then ends at -280 and the pill begins at -256.
    AdTag(_banner->transform(), {1.0f, 0.5f}, {-36.0f - 220.0f - 24.0f - 46.0f, 0.0f}, settings);
    _banner->SetActive(false);
}

void ServicesOverlay::RefreshBanner() {
    const bool shown = ads && ads->IsBannerShown();
    _banner->SetActive(shown);
    if (!shown) return;

    const bool top = ads->GetBannerPosition() == BannerPosition::kTop;
    const bool fullWidth = ads->GetBannerSize() == BannerSize::kScreenWidth;
    // Serves as both the anchor and the pivot height, so the strip lies against the inside of its
    // screen edge: 0 at the bottom, 1 at the top.
    const float edge = top ? 1.0f : 0.0f;
    // With the anchors spread from 0 to 1 the width follows the parent and the x of sizeDelta adds
    // nothing; with both at 0.5 it is the width itself. The anchors and sizeDelta must therefore
    // change together.
    if (fullWidth) {
        _bannerRect->SetAnchors({0.0f, edge}, {1.0f, edge});
        _bannerRect->sizeDelta = {0.0f, settings.bannerHeight};
    } else {
        _bannerRect->SetAnchors({0.5f, edge}, {0.5f, edge});
        _bannerRect->sizeDelta = {settings.standardBannerWidth, settings.bannerHeight};
    }
    _bannerRect->pivot = {0.5f, edge};
    _bannerRect->anchoredPosition = {0.0f, 0.0f};

    // The faint band lies on the side that faces the game.
    _bannerShadow->SetAnchors({0.0f, 1.0f - edge}, {1.0f, 1.0f - edge});
    // The band hangs on the strip's inner edge and grows outward. For a bottom banner it is
    // anchored at the strip's top with its pivot at its own bottom, so its 6 units rise above the
    // strip; for a top banner they hang below it.
    _bannerShadow->pivot = {0.5f, edge};
    _bannerShadow->anchoredPosition = {0.0f, 0.0f};
    _bannerShadow->sizeDelta = {0.0f, 6.0f};

    // The banner moves on by one advert with each card shown: after four cards, 4 modulo 3 gives
    // the entry at index 1.
    const int advert = Wrap(ads->InterstitialCount(), kAdvertCount);
    // Text and colours are written when the advert changes, not on every frame.
    if (advert != _bannerAdvert) {
        _bannerAdvert = advert;
        _bannerLine->text = kAdverts[advert].banner;
        _bannerBadge.SetColor(kAdverts[advert].color);
    }
}

// --- Interstitial -----------------------------------------------------------------------------------

void ServicesOverlay::BuildInterstitial(Transform& root) {
    _interstitial = &root.gameObject().scene().CreateObject("Ad Interstitial", &root);
    BuildDim(*_interstitial);

    constexpr glm::vec2 kCard{860.0f, 1160.0f};
    RectTransform& card = Card(_interstitial->transform(), kCard, settings);

    // The picture fills the card's top, inset like a photo on a postcard.
    constexpr float kInset = 28.0f;
    constexpr float kArtHeight = 560.0f;
    // The art is 860 - 2 * 28 = 804 wide and 560 high. The badge is sized by the height, the
    // shorter side, so the ring fits while its plate fills the whole width.
    RectTransform& art = Element(card.transform(), "Art", {0.5f, 1.0f}, {0.0f, -kInset - kArtHeight * 0.5f},
                                 {kCard.x - 2.0f * kInset, kArtHeight});
    _interstitialArt = BuildBadge(art.transform(), kArtHeight, 40.0f);
    AdTag(art.transform(), {0.0f, 1.0f}, {24.0f + 46.0f, -24.0f - 29.0f}, settings);

    // Running offset of a line's centre from the card's top: the brand is at -28 - 560 - 72 =
    // -660, the title at -748 and the text at -872.
    float y = -kInset - kArtHeight - 72.0f;
    Label(Element(card.transform(), "Brand", {0.5f, 1.0f}, {0.0f, y}, {kCard.x, 50.0f}), "SPINFALL", 40.0f,
          settings.softInk);
    y -= 88.0f;
    _interstitialTitle = &Label(Element(card.transform(), "Title", {0.5f, 1.0f}, {0.0f, y}, {kCard.x, 90.0f}),
                                "", 64.0f, settings.ink);
    y -= 124.0f;
    _interstitialLine = &Label(Element(card.transform(), "Line", {0.5f, 1.0f}, {0.0f, y}, {kCard.x, 110.0f}),
                               "", 42.0f, settings.softInk, HorizontalAlign::kCenter, kRegularFont);

    _skipButton = &PillButton(card.transform(), "Skip", "Skip", {0.0f, 112.0f}, settings.ink);
    _skipButton->id = "skip";
    // The service decides whether the skip counts, and Refresh then hides the card without waiting
    // for the next Update. The listener holds `this`, so the button must not outlive the overlay.
    _skipButton->AddClickListener([this] {
        if (ads) ads->SkipInterstitial();
        Refresh();
    });
    _interstitial->SetActive(false);
}

void ServicesOverlay::RefreshInterstitial() {
    const bool shown = ads && ads->IsInterstitialShowing();
    _interstitial->SetActive(shown);
    if (!shown) return;

    // The card that is up is the count-th one of the run.
    const int advert = Wrap(ads->InterstitialCount() - 1, kAdvertCount);
    // The first card has count 1 and shows entry 0, while the banner uses the count as it is and
    // shows entry 1; the two therefore advertise different things at the same time.
    if (advert != _shownAdvert) {
        _shownAdvert = advert;
        _interstitialTitle->text = kAdverts[advert].title;
        _interstitialLine->text = kAdverts[advert].line;
        _interstitialArt.SetColor(kAdverts[advert].color);
    }
    // Polled while the card is up, so the button starts to work as soon as the service allows a
    // skip. The comparison avoids setting the same state every frame.
    const bool skippable = ads->CanSkipInterstitial();
    if (skippable != _skipButton->interactable()) _skipButton->SetInteractable(skippable);
}

// --- Leaderboard -----------------------------------------------------------------------------------

void ServicesOverlay::BuildLeaderboard(Transform& root) {
    _leaderboard = &root.gameObject().scene().CreateObject("Leaderboard", &root);
    BuildDim(*_leaderboard);

    // Sized for a full table at first; the frame is kept so that RefreshLeaderboard can fit the
    // height to the entries.
    const glm::vec2 kCard{900.0f, LeaderboardCardHeight(_rows.size())};
    RectTransform& card = Card(_leaderboard->transform(), kCard, settings, &_leaderboardFrame);

    Label(Element(card.transform(), "Title", {0.5f, 1.0f}, {0.0f, -110.0f}, {kCard.x, 100.0f}), "Best scores",
          80.0f, settings.ink);
    Label(Element(card.transform(), "Subtitle", {0.5f, 1.0f}, {0.0f, -190.0f}, {kCard.x, 50.0f}),
          "On this device", 40.0f, settings.softInk, HorizontalAlign::kCenter, kRegularFont);

    // Every row is built once, up front, with its rank number, which stays the same. Refreshing
    // fills in name and score and switches rows on or off, so no objects are created while the
    // card is up.
    for (size_t i = 0; i < _rows.size(); ++i) {
        Row& row = _rows[i];
        // Row centres step down by 96 from -290, so the third is at -482. A row is 88 high, which
        // leaves 8 between neighbours.
        RectTransform& rect =
            Element(card.transform(), "Row " + std::to_string(i + 1), {0.5f, 1.0f},
                    {0.0f, kFirstRow - kRowHeight * static_cast<float>(i)}, {kRowWidth, kRowHeight - 8.0f});
        row.object = &rect.gameObject();
        if (i % 2 == 0) Panel(rect, settings.rowTint, 28.0f);

        const bool medal = i < std::size(kMedals);
        RectTransform& disc = Element(rect.transform(), "Rank", {0.0f, 0.5f}, {62.0f, 0.0f}, {68.0f, 68.0f});
        Panel(disc, medal ? kMedals[i] : kPlainRank, 34.0f);
        row.rank = &Label(Fill(disc.transform(), "Number"), std::to_string(i + 1), 36.0f,
                          medal ? Color::White() : settings.ink);
        // The name box begins 130 from the row's left edge, clear of the rank disc, and the score
        // box ends 40 from the right edge; the 200 in each is half a box width.
        row.name =
            &Label(Element(rect.transform(), "Name", {0.0f, 0.5f}, {130.0f + 200.0f, 0.0f}, {400.0f, 70.0f}),
                   "", 46.0f, settings.ink, HorizontalAlign::kLeft, kRegularFont);
        row.score =
            &Label(Element(rect.transform(), "Score", {1.0f, 0.5f}, {-40.0f - 200.0f, 0.0f}, {400.0f, 70.0f}),
                   "", 50.0f, settings.ink, HorizontalAlign::kRight);
        row.object->SetActive(false);
    }
    // Placed in the middle of the space kept for the minimum of three rows: -290 - 96 * 2 * 0.5 =
    // -386, the centre of the second row.
    _emptyNote = &Label(Element(card.transform(), "Empty", {0.5f, 1.0f},
                                {0.0f, kFirstRow - kRowHeight * (kMinRows - 1) * 0.5f}, {kCard.x, 200.0f}),
                        "No scores yet\nFinish a level to get on the board", 44.0f, settings.softInk,
                        HorizontalAlign::kCenter, kRegularFont);

    // Anchored to the card's bottom, so it follows when the card's height changes. It spans 56 to
    // 184 above that edge, inside the 230 kept by kCardFooter.
    _closeButton = &PillButton(card.transform(), "Close", "Close", {0.0f, 120.0f}, settings.button);
    _closeButton->id = "close";
    // Closing goes through the service, because the next refresh would show the card again if the
    // service still reported it as shown.
    _closeButton->AddClickListener([this] {
        if (leaderboard) leaderboard->HideLeaderboard();
        Refresh();
    });
    _leaderboard->SetActive(false);
}

void ServicesOverlay::RefreshLeaderboard() {
    const bool shown = leaderboard && leaderboard->IsLeaderboardShown();
    _leaderboard->SetActive(shown);
    if (!shown) return;

    // The table is read anew on each refresh while the card is up, so a score added meanwhile
    // appears without reopening it.
    const std::vector<int32_t> entries = leaderboard->Entries();
    const std::string name = leaderboard->LocalPlayerName();
    for (size_t i = 0; i < _rows.size(); ++i) {
        const bool filled = i < entries.size();
        // Rows past the end of the table are switched off, which also hides text left from an
        // earlier, longer one.
        _rows[i].object->SetActive(filled);
        if (!filled) continue;
        _rows[i].name->text = name;
        _rows[i].score->text = std::to_string(entries[i]);
    }
    _emptyNote->gameObject().SetActive(entries.empty());
    // The card fits the table, so a short table is not lost in a tall card.
    _leaderboardFrame->sizeDelta.y = LeaderboardCardHeight(entries.size());
}

}  // namespace engine
