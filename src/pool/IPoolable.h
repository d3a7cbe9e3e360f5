#pragma once

#include "engine/core/Component.h"

namespace spinfall {

// A piece that lives in a Pool: made once when the scene starts, handed out, and taken back by the
// pool's per-frame scan as soon as CanRemove() says its work is done.
class IPoolable : public engine::Component {
public:
    virtual bool CanRemove() = 0;

protected:
    IPoolable() = default;
};

}  // namespace spinfall
