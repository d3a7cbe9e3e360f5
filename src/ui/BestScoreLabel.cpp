/*
 * Finds the Text once, then rewrites it only when the best score changes; starting from -1 makes
 * even a first score of 0 count as a change.
 */
#include "ui/BestScoreLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/LevelMgr.h"

namespace spinfall {

void BestScoreLabel::Refresh() {
    if (!_text) _text = gameObject().GetComponent<engine::Text>();
    if (!_text || !levelMgr) return;
    const int64_t best = levelMgr->GetBestScore();
    if (best == _shown) return;
    _shown = best;
    _text->text = best > 0 ? prefix + std::to_string(best) : "";
}

}  // namespace spinfall
