/*
 * Runs the hooks of one scene's components and resumes its delayed sequences. `Begin` comes first;
 * in each unpaused frame the frame loop then calls `FixedStep` as often as steps are due, `Update`
 * once and `ResumeSequences` last. The flags on each component decide which hooks it still gets.
 * Hooks may append to `_components`, so the loops that call them go by index.
 */
#include "engine/core/Scene.h"

#include <cassert>

namespace engine {

Scene::Scene(std::string name, const Time& time, const ServiceRegistry& services)
    : _name(std::move(name)), _time(&time), _services(&services) {}

Scene::~Scene() {
    // Waiting sequences die first: their frames may hold pointers into the objects.
    for (Running& r : _sequences) r.handle.destroy();
    for (Running& r : _newSequences) r.handle.destroy();
    // Systems go before objects, so a system's destructor still finds the objects alive.
    _systems.clear();
    _objects.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    _objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *_objects.back();
    if (parent) object.transform().SetParent(parent, false);
    return object;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : _objects)
        if (o->tag() == tag) return o.get();
    return nullptr;
}

void Scene::Register(Component& component) {
    _components.push_back(&component);
}

void Scene::Activate(Component& c) {
    if (!c._awake) {
        // Set before the call, so an Awake that hides and shows its own object is not entered
        // twice.
        c._awake = true;
        c.Awake();
    }
    // Awake may have hidden the object again.
    if (!c._enabled && c.gameObject().activeInHierarchy()) {
        c._enabled = true;
        c.OnEnable();
    }
}

void Scene::Deactivate(Component& c) {
    if (!c._enabled) return;
    c._enabled = false;
    c.OnDisable();
}

void Scene::Begin() {
    assert(!_hasBegun && "a scene begins once");
    _hasBegun = true;
    // Components made from here on (copies made in Awake) are woken by AddComponent itself.
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i)
        if (_components[i]->gameObject().activeInHierarchy()) Activate(*_components[i]);
    StartPending();
}

void Scene::StartPending() {
    // The size is read again on each pass, so a component added by a Start is started in this same
    // walk.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (!c._started && c._enabled) {
            c._started = true;
            c.Start();
        }
    }
}

void Scene::FixedStep() {
    StartPending();
    // Fixed before the loop: a component added by a FixedUpdate has not had its Start and waits
    // for the next pass.
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i)
        if (_components[i]->_enabled) _components[i]->FixedUpdate();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->AfterFixedUpdate(_time->fixedDeltaTime);
}

void Scene::Update() {
    StartPending();
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i)
        if (_components[i]->_enabled) _components[i]->Update();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->AfterUpdate();
}

Scene::Running Scene::Schedule(Sequence::Handle handle) const {
    Running r{handle};
    const auto& promise = handle.promise();
    // At time 10.0 a wait of 0.5 seconds is due at 10.5; any other wait in frame 42 is due in
    // frame 43.
    if (promise.wait == Sequence::promise_type::Wait::kSeconds)
        r.resumeAt = _time->time + promise.seconds;
    else
        r.resumeFrame = _time->frameCount + 1;
    return r;
}

void Scene::StartSequence(Sequence sequence) {
    if (sequence.done()) return;  // it ran to its end in its first step
    // `Release` gives up the handle, so from here the scene must destroy it, on completion or in
    // its destructor.
    Running r = Schedule(sequence.Release());
    (_resuming ? _newSequences : _sequences).push_back(r);
}

void Scene::ResumeSequences() {
    // Sends sequences started by a resumed one to `_newSequences`; appending to `_sequences` could
    // invalidate the loop below.
    _resuming = true;
    std::vector<Running> still;
    still.reserve(_sequences.size());
    for (Running& r : _sequences) {
        const bool due = r.handle.promise().wait == Sequence::promise_type::Wait::kSeconds
                             ? _time->time >= r.resumeAt
                             : _time->frameCount >= r.resumeFrame;
        if (!due) {
            still.push_back(r);
            continue;
        }
        r.handle.resume();
        if (r.handle.done())
            r.handle.destroy();
        else
            still.push_back(Schedule(r.handle));
    }
    _resuming = false;
    // Joined after the loop, so a new sequence is first tested for its wait in the next frame.
    for (Running& r : _newSequences) still.push_back(r);
    _newSequences.clear();
    _sequences = std::move(still);
}

}  // namespace engine
