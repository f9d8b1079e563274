/*
 * Rewrites the caption text whenever the level index changes.
 */
#include "game/ui/LevelInfoScreenUIView.h"

#include "data/LevelIndex.h"
#include "engine/reactive/Observable.h"

#include <string>

namespace Game {

void LevelInfoScreenUIView::SetCtx(const Ctx& ctx) {
    _ctx.emplace(ctx);
    Engine::AddTo(_ctx->levelIndex.Subscribe([this](int index) { OnLevelIndexChange(index); }), *this);
}

void LevelInfoScreenUIView::OnLevelIndexChange(int levelIndex) {
    // The number comes from LevelIndex::Number, not from the raw index, so the counting rule stays
    // in one place.
    if (levelText)
        levelText->text = "LEVEL " + std::to_string(GameData::LevelIndex::Number(levelIndex));
}

} // namespace Game
