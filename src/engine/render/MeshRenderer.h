#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class MeshKind {
    kBox,     // unit cube centred on the origin: the transform's scale is its size
    kSphere,  // sphere of diameter 1 centred on the origin
};

// A shaded mesh drawn with its object's world transform, while the object is shown and `visible` is set.
// `color` is the object's own material colour (game code sets it freely; alpha is ignored, meshes are
// opaque).
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshKind kind, Color color = Color::White()) : mesh(kind), color(color) {}

    MeshKind mesh = MeshKind::kBox;
    Color color = Color::White();
    bool visible = true;
};

}  // namespace engine
