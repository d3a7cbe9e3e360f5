#pragma once

#include "engine/math/Math.h"
#include "pool/IPoolable.h"

namespace engine {
class BoxCollider;
class MeshRenderer;
}  // namespace engine

namespace spinfall {

// One wall piece: a box of edge 1 whose scale is its size (x length, y thickness, z depth), drawn in
// its own colour, with a box collider that the maze can switch off. Pieces go back to their pool only
// when the maze is set up again, never by the pool's per-frame scan.
class MazePart : public IPoolable {
public:
    bool CanRemove() override { return false; }

    void SetColor(const engine::Color& color);
    void SetColliderEnabled(bool enabled);

protected:
    void Awake() override;

private:
    engine::MeshRenderer* _renderer = nullptr;
    engine::BoxCollider* _collider = nullptr;
};

}  // namespace spinfall
