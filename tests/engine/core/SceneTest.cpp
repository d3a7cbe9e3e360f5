/*
 * Checks the life of scenes and their components: the order of hooks, hiding and showing, the
 * clock, parenting, lookups, reloading and coroutine sequences. Most tests build a scene through
 * Load, drive it with frames of chosen length, and compare a log of calls with the exact list
 * expected. Recorder components write that log to one shared list, so the order between objects
 * shows too. Tests clear it after loading when only later calls matter. The sequence tests use
 * components that keep their own record of steps.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

using spinfall::testing::SceneFixture;

std::vector<std::string> gCalls;

// Records every hook it receives as "<name>.<hook>".
class Recorder : public Component {
public:
    // The name is given apart from the object's own, and it is what the expected lists show.
    explicit Recorder(std::string name) : _name(std::move(name)) {}

protected:
    void Awake() override { gCalls.push_back(_name + ".Awake"); }
    void Start() override { gCalls.push_back(_name + ".Start"); }
    void OnEnable() override { gCalls.push_back(_name + ".OnEnable"); }
    void OnDisable() override { gCalls.push_back(_name + ".OnDisable"); }
    void FixedUpdate() override { gCalls.push_back(_name + ".FixedUpdate"); }
    void Update() override { gCalls.push_back(_name + ".Update"); }

private:
    std::string _name;
};

class SceneTest : public SceneFixture {
protected:
    // The list is global, so without this a test would begin with the calls logged by the one
    // before it.
    void SetUp() override { gCalls.clear(); }
};

TEST_F(SceneTest, EveryAwakeBeforeAnyStartAndHooksInFrameOrder) {
    Load([](Scene& s) {
        s.CreateObject("a").AddComponent<Recorder>("a");
        s.CreateObject("b").AddComponent<Recorder>("b");
    });
    // Awake and OnEnable run as a pair for each object, in creation order, and Start begins only
    // after the last pair. Load does all of this before any frame has run.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                                "b.Start"}));
    gCalls.clear();
    StepFrames(1, 0.02f);  // exactly one physics step, then the frame
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update"}));
}

TEST_F(SceneTest, ShowHideHooksFireOnTransitionsOnlyAndReachChildren) {
    GameObject* parent = nullptr;
    Load([&](Scene& s) {
        parent = &s.CreateObject("parent");
        GameObject& child = s.CreateObject("child", &parent->transform());
        child.AddComponent<Recorder>("child");
    });
    gCalls.clear();
    parent->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    parent->SetActive(true);
    // The recorder sits on the child while only the parent is switched, so the hooks follow
    // whether the object is shown, not its own flag. The repeated calls change nothing and add no
    // entries.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.OnDisable", "child.OnEnable"}));
}

TEST_F(SceneTest, HiddenComponentWakesAndStartsOnlyWhenFirstShown) {
    GameObject* hidden = nullptr;
    Load([&](Scene& s) {
        hidden = &s.CreateObject("hidden");
        hidden->AddComponent<Recorder>("h");
        hidden->SetActive(false);
    });
    StepFrames(2);
    EXPECT_TRUE(gCalls.empty());
    hidden->SetActive(true);
    // Awake and OnEnable happen inside SetActive itself, while Start waits for the next frame and
    // comes just before the first Update.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
    gCalls.clear();
    StepFrames(1, 0.001f);  // no physics step is due
    EXPECT_EQ(gCalls, (std::vector<std::string>{"h.Start", "h.Update"}));
}

TEST_F(SceneTest, StallIsClampedSoPhysicsStepsDoNotBurst) {
    Load([](Scene&) {});
    StepFrames(1, 3.0f);
    // At 0.02 s a step, 3 s would ask for about 150 physics steps in one frame. The clamp leaves
    // five, which cover 0.1 s.
    EXPECT_EQ(time().fixedStepCount, 5);
    EXPECT_NEAR(time().time, Time::kMaxFrameTime, 1e-6);
}

TEST_F(SceneTest, PausedFramesStopTheClockAndTheHooks) {
    Load([](Scene& s) { s.CreateObject("a").AddComponent<Recorder>("a"); });
    StepFrames(1);
    gCalls.clear();
    const double before = time().time;
    manager.SetPaused(true);
    int rendered = 0;
    for (int i = 0; i < 10; ++i) manager.RunFrame(0.05f, [&](Scene&) { ++rendered; });
    // Compared exactly, because a paused frame must not add even a tiny amount to the clock.
    EXPECT_EQ(time().time, before);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(rendered, 10);  // the last frame stays on screen
    manager.SetPaused(false);
    StepFrames(1, 0.001f);
    // Update alone shows that the ten paused frames, 0.5 s in all, left no backlog: stored time
    // would have brought FixedUpdate calls here.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update"}));
}

TEST_F(SceneTest, ReparentingKeepsWorldPlacement) {
    Load([](Scene&) {});
    GameObject& a = scene().CreateObject("a");
    a.transform().SetLocalPosition({10, 0, 0});
    a.transform().SetLocalEulerAngles({0, 0, 90});
    a.transform().SetLocalScale({2, 2, 2});
    GameObject& b = scene().CreateObject("b");
    b.transform().SetLocalPosition({3, 4, 5});
    b.transform().SetLocalEulerAngles({30, 0, 10});

    const glm::vec3 worldPosition = b.transform().position();
    const glm::quat worldRotation = b.transform().rotation();
    b.transform().SetParent(&a.transform(), true);
    EXPECT_NEAR(glm::distance(b.transform().position(), worldPosition), 0, 1e-4f);
    // A quaternion and its negative stand for the same rotation, so the dot product may be 1 or -1
    // and only its size is checked.
    EXPECT_NEAR(std::abs(glm::dot(b.transform().rotation(), worldRotation)), 1, 1e-5f);
    EXPECT_NEAR(b.transform().lossyScale().x, 1, 1e-5f);
    // The local values are now relative to the parent: (3,4,5) - (10,0,0) turned back by 90 and halved.
    EXPECT_NEAR(b.transform().localPosition().x, 2, 1e-4f);
    // The offset is (-7, 4, 5). Turning it by -90 degrees about z gives (4, 7, 5), and halving for
    // the parent's scale of 2 gives (2, 3.5, 2.5).
    EXPECT_NEAR(b.transform().localPosition().y, 3.5f, 1e-4f);

    b.transform().SetParent(nullptr, true);
    EXPECT_NEAR(glm::distance(b.transform().position(), worldPosition), 0, 1e-4f);

    b.transform().SetParent(&a.transform(), false);  // keeps local values instead
    // With no parent, the step before left the local position equal to the world one, so
    // worldPosition also serves as the expected local value.
    EXPECT_NEAR(glm::distance(b.transform().localPosition(), worldPosition), 0, 1e-4f);
}

TEST_F(SceneTest, LookupsByTagAndType) {
    Load([](Scene& s) {
        s.CreateObject("first").AddComponent<Recorder>("r1");
        GameObject& camera = s.CreateObject("camera");
        camera.SetTag("MainCamera");
        // The camera is hidden on purpose, so the lookup below shows that searching by tag reaches
        // inactive objects.
        camera.SetActive(false);
    });
    ASSERT_NE(scene().FindWithTag("MainCamera"), nullptr);
    EXPECT_EQ(scene().FindWithTag("MainCamera")->name(), "camera");
    EXPECT_EQ(scene().FindWithTag("Nothing"), nullptr);
    ASSERT_NE(scene().FindFirst<Recorder>(), nullptr);
    EXPECT_EQ(&scene().FindFirst<Recorder>()->gameObject(), scene().objects()[0].get());
}

TEST_F(SceneTest, ReloadBuildsEverythingAfresh) {
    int builds = 0;
    Load([&](Scene& s) {
        ++builds;
        s.CreateObject("x").AddComponent<Recorder>("x");
    });
    const Scene* first = &scene();
    EXPECT_TRUE(manager.LoadScene("Test"));
    EXPECT_EQ(&scene(), first);  // not before the frame ends
    gCalls.clear();
    StepFrames(1, 0.001f);
    EXPECT_EQ(builds, 2);
    // The frame first runs on the old scene, hence x.Update, and only then is the new one built,
    // woken and started. LoadScene merely books the change.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"x.Update", "x.Awake", "x.OnEnable", "x.Start"}));
    EXPECT_FALSE(manager.LoadScene("Missing"));
}

// --- delayed sequences ---

struct Probe {
    int* destroyed;
    // Tells when a coroutine's locals die, whether its body ran to the end or its frame was
    // destroyed while suspended.
    ~Probe() { ++*destroyed; }
};

class Sequencer : public Component {
public:
    std::vector<std::string> steps;
    int destroyed = 0;
    // Points at the component's own counter by default. A test that outlives the component must
    // aim it at an int of its own, since the member dies with the scene.
    int* destroyedCounter = &destroyed;

    Sequence Run() {
        Probe probe{destroyedCounter};
        steps.push_back("first@" + Stamp());
        co_await WaitSeconds(0.26f);
        steps.push_back("waited@" + Stamp());
        co_await NextFrame();
        steps.push_back("next@" + Stamp());
        // Far longer than any test runs, so the sequence stays suspended here with its probe still
        // alive, which the tests use to see who ends it.
        co_await WaitSeconds(10.0f);
        steps.push_back("never");
    }

private:
    std::string Stamp() { return std::to_string(time().frameCount); }
};

TEST_F(SceneTest, SequenceRunsFirstStepAtOnceAndWaitsInGameTime) {
    Sequencer* seq = nullptr;
    Load([&](Scene& s) { seq = &s.CreateObject("s").AddComponent<Sequencer>(); });
    // The body runs up to its first wait inside this call, which is why the first step is stamped
    // with frame 0.
    seq->StartSequence(seq->Run());
    EXPECT_EQ(seq->steps, (std::vector<std::string>{"first@0"}));

    // Frames of uneven length: 0.1, 0.1, 0.05 (t = 0.25 < 0.26), then 0.02 (t = 0.27).
    const float frames[] = {0.1f, 0.1f, 0.05f};
    for (float f : frames) manager.RunFrame(f);
    EXPECT_EQ(seq->steps.size(), 1u);
    manager.RunFrame(0.02f);  // frame 4 reaches 0.27
    EXPECT_EQ(seq->steps.back(), "waited@4");
    manager.RunFrame(0.5f);
    EXPECT_EQ(seq->steps.back(), "next@5");
    // The sequence is now in its 10 s wait, so it still counts as running and its locals have not
    // been destroyed.
    EXPECT_EQ(scene().runningSequenceCount(), 1u);
    EXPECT_EQ(seq->destroyed, 0);
}

TEST_F(SceneTest, DestroyingSceneEndsWaitingSequencesWithoutLeaks) {
    int destroyed = 0;
    {
        // The scene is made by hand, so the test can choose when it ends. The services and the
        // clock are declared first and therefore outlive it.
        ServiceRegistry services;
        Time time;
        auto scene = std::make_unique<Scene>("s", time, services);
        Sequencer& seq = scene->CreateObject("s").AddComponent<Sequencer>();
        scene->Begin();
        // Must come before the sequence starts, because the probe copies this pointer when the
        // body begins.
        seq.destroyedCounter = &destroyed;
        seq.StartSequence(seq.Run());
        EXPECT_EQ(destroyed, 0);
        scene.reset();
    }
    // The coroutine frame, and the locals it held, went with the scene.
    EXPECT_EQ(destroyed, 1);
}

TEST_F(SceneTest, SequenceStartedFromSequenceJoinsNextPass) {
    struct Chain : Component {
        std::vector<int> order;
        Sequence Inner() {
            order.push_back(2);
            co_await NextFrame();
            order.push_back(4);
        }
        Sequence Outer() {
            order.push_back(1);
            co_await NextFrame();
            StartSequence(Inner());
            order.push_back(3);
        }
    };
    Chain* chain = nullptr;
    Load([&](Scene& s) { chain = &s.CreateObject("c").AddComponent<Chain>(); });
    chain->StartSequence(chain->Outer());
    StepFrames(1);
    // Outer pushes 1 and waits. In the next frame it starts Inner, which pushes 2 at once, and
    // then goes on to push 3. Inner's wait began during this pass, so 4 has to come a frame later.
    EXPECT_EQ(chain->order, (std::vector<int>{1, 2, 3}));
    StepFrames(1);
    EXPECT_EQ(chain->order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(scene().runningSequenceCount(), 0u);
}

}  // namespace
}  // namespace engine
