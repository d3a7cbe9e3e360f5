#pragma once

#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
struct Time;

// A piece of behaviour attached to a GameObject. Subclasses override the hooks they need.
//
// Lifecycle, the one place it is written down:
//  - Awake: once, when the component first becomes active in its scene. For the objects a scene
//    builder makes, that is when the scene begins (`Scene::Begin`), in creation order, all Awakes
//    before any Start. A component added to an active object of a scene that has begun is woken at
//    once by AddComponent; one on an inactive object is woken when the object is first shown.
//    Awake may create objects (a pool makes its copies here) and read other objects, but must not
//    rely on another component's Awake having run unless that one was created earlier.
//  - OnEnable: right after Awake, and again each time the object goes from hidden to shown in the
//    hierarchy. OnDisable: each time it goes from shown to hidden. Both fire on transitions only, so
//    SetActive(true) twice calls OnEnable once.
//  - Start: once, before the component's first FixedUpdate or Update, after every Awake of the
//    scene's begin. A component that stays hidden is not started until it is shown.
//  - FixedUpdate: every physics step (Time::kFixedDeltaTime), before the physics world steps, while
//    the object is shown. Update: every frame, after the frame's physics steps, while shown.
//  - The component lives as long as its object, which lives as long as its scene; there is no
//    destruction during play. Delayed sequences started with StartSequence end with the scene.
// Hooks run on the main thread only. A hook may create objects and show or hide objects; the lists
// the scene walks are never changed under it (new components join the next pass).
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Scene& scene() const;
    const Time& time() const;
    // Whether the owning object is shown in the hierarchy (and so receives its hooks).
    bool isActive() const;

    // Runs the sequence's first step already happened when the coroutine was called; hands it to the
    // scene, which resumes it after its waits until its last step or the end of the scene.
    void StartSequence(Sequence sequence);

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* _gameObject = nullptr;
    bool _awake = false;
    bool _started = false;
    bool _enabled = false;  // OnEnable has run more recently than OnDisable
};

}  // namespace engine
