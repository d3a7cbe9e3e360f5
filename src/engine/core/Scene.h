#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"

namespace engine {

// A per-scene subsystem driven by the frame loop (the physics world is one). Systems run in the order
// they were first asked for.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After every FixedUpdate of a physics step; dt is the step's duration in seconds.
    virtual void AfterFixedUpdate(float /*dt*/) {}
    // After every Update of a frame.
    virtual void AfterUpdate() {}
};

// A scene owns its objects, their components, its systems and its running sequences. Everything in
// it lives until the scene is destroyed. See Component.h for the order of the hooks.
class Scene {
public:
    Scene(std::string name, const Time& time, const ServiceRegistry& services);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    const Time& time() const { return *_time; }

    // A new active object at the root (or under parent), with no components.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }

    // The first object (in creation order) with this tag, shown or hidden; nullptr if none.
    GameObject* FindWithTag(std::string_view tag) const;
    // The first component of type T (in creation order), on a shown or hidden object; nullptr if none.
    template <class T>
    T* FindFirst() const {
        for (Component* c : _components)
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    template <class T>
    T* Service() const {
        return _services->Get<T>();
    }

    // The scene's system of type T, made on first use.
    template <class T>
    T& System() {
        for (const auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return *t;
        auto owned = std::make_unique<T>(*this);
        T& system = *owned;
        _systems.push_back(std::move(owned));
        return system;
    }
    template <class T>
    T* FindSystem() const {
        for (const auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Wakes every shown object's components (creation order), then starts them. Called once, after
    // the scene builder has made the scene's objects.
    void Begin();
    bool hasBegun() const { return _hasBegun; }

    // Starts the components that were shown since the last frame and have not started yet; every
    // step and frame does this first. A paused frame does only this.
    void StartPending();
    // One physics step: every FixedUpdate, then the systems (the physics world steps here).
    void FixedStep();
    // One frame: every Update, then the systems.
    void Update();
    // Resumes the sequences whose wait is over; called after Update.
    void ResumeSequences();
    size_t runningSequenceCount() const { return _sequences.size() + _newSequences.size(); }

    void StartSequence(Sequence sequence);

    // Asks the frame loop to start the physics clock over at the end of this frame: the next step
    // comes a whole step after it, the part of a step that had built up is dropped. A level starts
    // so, and plays the same however the frames of the levels before it fell against the steps.
    void RestartFixedClock() { _fixedClockRestart = true; }
    bool TakeFixedClockRestart() { return std::exchange(_fixedClockRestart, false); }

private:
    friend class GameObject;
    struct Running {
        Sequence::Handle handle;
        double resumeAt = 0;
        int64_t resumeFrame = 0;
    };

    void Register(Component& component);
    void Activate(Component& component);    // wake if needed, then OnEnable
    void Deactivate(Component& component);  // OnDisable if enabled
    Running Schedule(Sequence::Handle handle) const;

    std::string _name;
    const Time* _time;
    const ServiceRegistry* _services;
    bool _hasBegun = false;
    bool _fixedClockRestart = false;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;  // creation order; never shrinks
    std::vector<std::unique_ptr<SceneSystem>> _systems;
    std::vector<Running> _sequences;
    std::vector<Running> _newSequences;  // started while sequences were being resumed
    bool _resuming = false;
};

}  // namespace engine
