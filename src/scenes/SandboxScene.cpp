/*
 * Builds a small physics playground by hand: a camera and light, a ring of wall boxes closed front
 * and back by two undrawn slabs, a hundred coloured balls and a text label. Input is read once a
 * frame and moves only a target angle; the fixed physics step then turns the ring toward that
 * target at a capped rate. Walls, slabs and balls are children of the ring, so one rotation
 * carries them all. The label counts frames independently of the ring.
 */
#include "scenes/SandboxScene.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/KinematicCompound.h"
#include "engine/physics/RigidBody.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "maze/WallBuilders.h"

namespace spinfall {

namespace {

// Caps the turn per physics step: with a step of 0.02 s, for example, the ring moves at most 10
// degrees, so a fast drag makes it lag behind instead of jumping.
constexpr float kSpinSpeed = 500.0f;  // degrees per second
constexpr float kTwoPi = 6.2831855f;

// Turns its object about z toward a target that a drag around the screen centre moves.
class SandboxRing : public engine::Component {
protected:
    // The first frame of a press only records the pointer's angle, so touching the screen never
    // moves the ring; later frames add the change since the frame before. A touch takes precedence
    // over the mouse.
    void Update() override {
        const auto* input = scene().Service<engine::Input>();
        if (!input || input->screenHeight() <= 0) return;
        const bool down = input->touchCount() > 0 || input->GetMouseButton(0);
        if (!down) {
            _dragging = false;
            return;
        }
        const glm::vec2 p = input->touchCount() > 0 ? input->GetTouch(0).position : input->mousePosition();
        const glm::vec2 fromCentre = p - glm::vec2(input->screenWidth(), input->screenHeight()) * 0.5f;
        // With x first and y second, the angle is 0 along the positive y axis and grows toward
        // positive x, which is opposite to a positive z rotation. The difference below is
        // therefore taken as last minus current.
        const float angle = std::atan2(fromCentre.x, fromCentre.y);
        if (_dragging) {
            float a = _lastAngle - angle;
            // The angle jumps by a full turn where it passes from pi to -pi. Going from 3.1 to
            // -3.1 gives a raw difference of 6.2, which becomes about -0.08, the short way round.
            if (a > kTwoPi / 2) a -= kTwoPi;
            if (a < -kTwoPi / 2) a += kTwoPi;
            _target += a * engine::kRad2Deg;
        }
        _dragging = true;
        _lastAngle = angle;
    }

    void FixedUpdate() override {
        // Neither angle is wrapped to one turn, so several quick turns of the finger are all
        // played out, even after it has lifted.
        _current = engine::MoveTowards(_current, _target, kSpinSpeed * time().fixedDeltaTime);
        transform().SetLocalEulerAngles({0.0f, 0.0f, _current});
    }

private:
    bool _dragging = false;
    float _lastAngle = 0;
    float _target = 0;
    float _current = 0;
};

// Shows frames per second, averaged over half a second of real frames.
class FrameRateLabel : public engine::Component {
protected:
    void Awake() override { _label = gameObject().GetComponent<engine::Text>(); }
    void Update() override {
        ++_frames;
        _elapsed += time().deltaTime;
        // The counters restart only after a text is written, so each reading covers its own
        // interval: 30 frames in 0.5 s read "60 fps".
        if (_elapsed < 0.5f || !_label) return;
        char text[32];
        std::snprintf(text, sizeof text, "%.0f fps", static_cast<double>(_frames / _elapsed));
        _label->text = text;
        _frames = 0;
        _elapsed = 0;
    }

private:
    engine::Text* _label = nullptr;
    int _frames = 0;
    float _elapsed = 0;
};

}  // namespace

void BuildSandboxScene(engine::Scene& scene) {
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetLocalPosition({0.0f, 0.0f, -45.0f});
    camera.AddComponent<engine::Camera>().fieldOfView = 66;  // the whole ring on a portrait screen
    scene.CreateObject("Light").AddComponent<engine::DirectionalLight>();

    engine::GameObject& ring = scene.CreateObject("Ring");
    ring.AddComponent<engine::KinematicCompound>();
    ring.AddComponent<SandboxRing>();
    std::vector<WallPiece> pieces;
    // Counted round a circle of 40, these four are neighbours across the wrap from 39 to 0, so
    // they leave one opening of 4 x 9 = 36 degrees.
    std::vector<int> gap{38, 39, 0, 1};
    GenerateCircle(pieces, 11.0f, 40, gap, 0.4f);
    for (const WallPiece& p : pieces) {
        engine::GameObject& wall = scene.CreateObject("Wall", &ring.transform());
        wall.transform().SetLocalPosition(p.position);
        wall.transform().SetLocalScale(p.scale);
        wall.transform().SetLocalEulerAngles({0.0f, 0.0f, p.rotationZ});
        wall.AddComponent<engine::MeshRenderer>(engine::MeshKind::kBox, engine::Color(0.19f, 0.22f, 1.0f));
        wall.AddComponent<engine::BoxCollider>();
    }
    // Slabs 1 thick at 3 have their inner faces 2.5 from the ring's plane, which leaves room for
    // the balls' starting depths of -1 to 1. They get a collider but no renderer, so they hide
    // nothing.
    for (float z : {-3.0f, 3.0f}) {
        engine::GameObject& keeper = scene.CreateObject("Keeper", &ring.transform());
        keeper.transform().SetLocalPosition({0.0f, 0.0f, z});
        keeper.transform().SetLocalScale({30.0f, 30.0f, 1.0f});
        keeper.AddComponent<engine::BoxCollider>();
    }

    // The balls are below the ring: they are simulated in its turning frame, where its walls are.
    engine::RandomGenerator random(7);
    // A 10 by 10 grid from -3.5 to 2.8 on both axes; its farthest corner is about 4.95 from the
    // centre, well within the radius of 11. The spacing of 0.7 exceeds the ball scale of 0.65, so
    // neighbours start apart. The fixed seed repeats the same depths on every run.
    for (int i = 0; i < 100; ++i) {
        engine::GameObject& ball = scene.CreateObject("Ball", &ring.transform());
        ball.transform().SetLocalPosition({static_cast<float>(i % 10 - 5) * 0.7f,
                                           static_cast<float>(i / 10 - 5) * 0.7f, random.Range(-1.0f, 1.0f)});
        ball.transform().SetLocalScale(glm::vec3(0.65f));
        ball.AddComponent<engine::MeshRenderer>(engine::MeshKind::kSphere,
                                                engine::HSVToRGB(static_cast<float>(i) / 100.0f, 0.8f, 1.0f));
        ball.AddComponent<engine::RigidBody>();
    }

    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& label = scene.CreateObject("Frame Rate", &canvas.transform());
    auto& rect = label.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.anchoredPosition = {0.0f, -90.0f};
    rect.sizeDelta = {600.0f, 90.0f};
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 56;
    // Stays on screen as a hint until the first frame rate replaces it, about half a second in.
    text.text = "Drag around the centre";
    label.AddComponent<FrameRateLabel>();
}

}  // namespace spinfall
