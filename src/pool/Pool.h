#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "pool/IPoolable.h"

namespace spinfall {

// A fixed set of copies of one template piece, made when the scene starts and never grown.
//
// Invariants: every copy is in exactly one of `available` and `used`; their total is `size` for the
// life of the scene. Pieces in `available` are hidden children of the pool object. Pieces in `used`
// are shown and may have been moved anywhere by their users; owners may read `used` but never edit it.
// Pieces go back to the front-to-back queue of `available` (first in, first out) through the
// per-frame scan, when their CanRemove() is true. Init() takes every piece back at once and lines them
// all up in the order they were made, so that a level set-up hands out the same copies whatever was
// played before it. `available` is a deque so that handing out the front piece costs the same however
// many wait behind it (a wall pool holds thousands, and a level set-up takes hundreds).
class Pool : public engine::Component {
public:
    // Makes one copy of the template piece as a child of the given pool object and returns its
    // poolable component. Set by the scene builder.
    using Factory = std::function<IPoolable&(engine::GameObject& pool)>;

    Factory poolPart;
    int32_t size = 0;
    std::deque<IPoolable*> available;
    std::vector<IPoolable*> used;

    // The piece that has waited longest, shown and listed as used; nullptr (and no change) when none
    // is left. The caller places, parents and initialises it.
    IPoolable* GetPart();
    template <class T>
    T* GetPart() {
        return static_cast<T*>(GetPart());
    }

    // Takes back every piece in use, whatever its CanRemove() says, and queues all in the order made.
    void Init();

protected:
    void Awake() override;
    void Update() override;

private:
    void TakeBack(IPoolable& piece);

    std::vector<IPoolable*> _made;       // every copy, in the order made
    std::vector<IPoolable*> _stillUsed;  // the frame scan's list, kept for its storage
};

}  // namespace spinfall
