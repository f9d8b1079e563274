#pragma once

#include "engine/reactive/ObservableValue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/services/AnalyticsValue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"
#include "framework/reactive/ReactiveEvent.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/GameState.h"
#include "game/PlayMode.h"
#include "game/progress/LevelRecord.h"

#include <string_view>
#include <vector>

namespace Game {

// The player's progress on screen and in the save: the MAP button of the start screen, the map of
// every level of the pack (won ones marked, the next one highlighted, the count won, a won level to
// play again, the day's level with its days in a row), the result of a level played from the map,
// and the word that the pack is done when its last level is won. Wins are written to the record the
// frame they happen.
class LevelMapEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        const Engine::ReadOnlyObservableValue<GameState>& gameState;
        const Engine::ReadOnlyObservableValue<int>& levelIndex;
        const Engine::ReadOnlyObservableValue<int>& shownLevelIndex;
        const Engine::ReadOnlyObservableValue<PlayMode>& playMode;
        LevelRecord& record;
        int levelCount;
        Vessik::Reactive::ReactiveTrigger& onStartCalled;
        Vessik::Reactive::ReactiveEvent<int>& onPlayLevelAgain;
        Vessik::Reactive::ReactiveTrigger& onPlayDaily;
        Vessik::Reactive::ReactiveTrigger& onBackToPack;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onLevelWin;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onSideWin;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onSideLoss;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool>& onLevelBuilt;
        Engine::Transform* uiRoot;
    };

    explicit LevelMapEntity(const Ctx& ctx);

    bool MapShown() const;

protected:
    void OnDispose() override;

private:
    void CreateStartButton();
    void CreateMap();
    void CreateCells(Engine::Transform& map);
    void CreateSideResult();
    void CreatePackDone();
    void CreateDailyCaption();
    void ShowDailyCaption(bool daily);
    void OnGameState(GameState state);
    void OpenMap();
    void CloseMap();
    void RefreshMap();
    void OnCell(int position);
    void OnPackLevelWon();
    void OnSideEnd(bool won);
    void Again();
    int NextPosition() const;

    const Ctx _ctx;
    Engine::Ref<Engine::GameObject> _startButton;
    Engine::Ref<Engine::GameObject> _map;
    Engine::Ref<Engine::Text> _count;
    Engine::Ref<Engine::Text> _packDoneLine;
    Engine::Ref<Engine::Button> _dailyButton;
    std::vector<Engine::Ref<Engine::Button>> _cells;
    Engine::Ref<Engine::GameObject> _sideResult;
    Engine::Ref<Engine::Text> _sideTitle;
    Engine::Ref<Engine::Text> _sideLine;
    Engine::Ref<Engine::GameObject> _packDone;
    Engine::Ref<Engine::Text> _dailyCaption;
    bool _packJustDone = false;
};

} // namespace Game
