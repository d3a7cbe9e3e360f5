#include "pool/Pool.h"

#include <cassert>

namespace spinfall {

void Pool::Awake() {
    available.clear();
    used.clear();
    _made.clear();
    if (size <= 0) return;
    assert(poolPart && "a pool needs a factory for its copies");
    for (int32_t i = 0; i < size; ++i) {
        IPoolable& copy = poolPart(gameObject());
        // Showing the copy once wakes its components; then it waits hidden.
        copy.gameObject().SetActive(true);
        copy.gameObject().SetActive(false);
        available.push_back(&copy);
        _made.push_back(&copy);
    }
}

IPoolable* Pool::GetPart() {
    if (available.empty()) return nullptr;
    IPoolable* piece = available.front();
    available.pop_front();
    piece->gameObject().SetActive(true);
    used.push_back(piece);
    return piece;
}

void Pool::TakeBack(IPoolable& piece) {
    piece.gameObject().SetActive(false);
    piece.transform().SetParent(&transform(), true);
    available.push_back(&piece);
}

void Pool::Init() {
    for (IPoolable* piece : used) TakeBack(*piece);
    used.clear();  // keeps its capacity for the next level
    // Replaces the order TakeBack has just queued: with pieces made A, B, C and a queue of C, A,
    // B, the next GetPart() hands out A.
    available.assign(_made.begin(), _made.end());
}

void Pool::Update() {
    // The pieces still in use go to a list of their own, which then takes the place of `used`; both
    // keep their storage from frame to frame, so a frame allocates nothing.
    _stillUsed.clear();
    for (IPoolable* piece : used) {
        if (piece->CanRemove())
            TakeBack(*piece);
        else
            _stillUsed.push_back(piece);
    }
    used.swap(_stillUsed);
}

}  // namespace spinfall
