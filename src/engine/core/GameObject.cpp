/*
 * Attaches components and keeps the cached `_activeInHierarchy` in step with the object's own flag
 * and its ancestors', having the scene enable or disable components when it changes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _transform(*this) {}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->_gameObject = this;
    Component& c = *component;
    _components.push_back(std::move(component));
    _scene->Register(c);
    // Before the scene begins, a component is only registered; `Scene::Begin` wakes it later.
    if (_scene->hasBegun() && _activeInHierarchy) _scene->Activate(c);
}

void GameObject::SetActive(bool active) {
    if (active == _activeSelf) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform.parent();
    const bool now = _activeSelf && (!parent || parent->gameObject().activeInHierarchy());
    // Children depend on this object only through this flag, so an unchanged value ends the walk.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (_scene->hasBegun()) {
        // Index loops: a hook may add components to this object.
        for (size_t i = 0; i < _components.size(); ++i) {
            if (now)
                _scene->Activate(*_components[i]);
            else
                _scene->Deactivate(*_components[i]);
        }
    }
    // A copy, because hooks run further down may add or move children during the loop.
    const std::vector<Transform*> children = _transform.children();
    for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

}  // namespace engine
