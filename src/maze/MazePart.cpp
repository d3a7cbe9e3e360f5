/*
 * Gives a wall piece its colour and collision switch through the renderer and box collider that
 * Awake looks up once; without the matching component, a setter does nothing.
 */
#include "maze/MazePart.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace spinfall {

void MazePart::Awake() {
    _renderer = gameObject().GetComponent<engine::MeshRenderer>();
    _collider = gameObject().GetComponent<engine::BoxCollider>();
}

void MazePart::SetColor(const engine::Color& color) {
    if (_renderer) _renderer->color = color;
}

void MazePart::SetColliderEnabled(bool enabled) {
    if (_collider) _collider->SetEnabled(enabled);
}

}  // namespace spinfall
