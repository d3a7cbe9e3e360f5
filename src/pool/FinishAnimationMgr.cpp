/*
 * Fires two mirrored bursts of pieces from one pool, which is set up anew before each celebration.
 */
#include "pool/FinishAnimationMgr.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "pool/FinishAnimationPart.h"
#include "pool/Pool.h"

namespace spinfall {

namespace {
void Launch(Pool& pool, glm::vec2 from, int32_t dir) {
    for (int i = 0; i < FinishAnimationMgr::kPiecesPerCorner; ++i) {
        auto* piece = pool.GetPart<FinishAnimationPart>();
        if (!piece) return;  // a smaller burst rather than none
        // The piece's own Init leaves the position alone, so a reused piece would otherwise start
        // where its last flight ended.
        if (auto* rect = piece->gameObject().GetComponent<engine::RectTransform>())
            rect->anchoredPosition = from;
        piece->Init(dir);
    }
}
}  // namespace

void FinishAnimationMgr::Init() {
    finishAnimationParts->Init();
    // The left corner draws first, so a short pool thins the right burst first.
    Launch(*finishAnimationParts, {-800.0f, -800.0f}, 1);
    Launch(*finishAnimationParts, {800.0f, -800.0f}, -1);
}

}  // namespace spinfall
