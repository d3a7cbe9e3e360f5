/*
 * Reaches the scene, clock and transform through the owning object, so none of this works in a
 * subclass constructor: `GameObject::Attach` sets `_gameObject` only afterwards.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const {
    return _gameObject->transform();
}
Scene& Component::scene() const {
    return _gameObject->scene();
}
const Time& Component::time() const {
    return scene().time();
}
bool Component::isActive() const {
    return _gameObject->activeInHierarchy();
}
void Component::StartSequence(Sequence sequence) {
    scene().StartSequence(std::move(sequence));
}

}  // namespace engine
