/*
 * Builds one level and connects its parts through values and events held here and handed out by
 * reference, so a tap, a target or a fight's end reaches the rules and the board through the same
 * objects. Construction runs in a fixed order: the rules fill the unvisited list, a picked-up
 * state takes its won spots out, and the spots, roads, fighter and enemies are then made from the
 * result. During play the level records the fights won, which is what a later pick-up starts from.
 */
#include "game/level/LevelEntity.h"

#include "data/LocationSpotConnection.h"
#include "engine/log/Log.h"
#include "game/ViewFactory.h"
#include "game/enemy/EnemyEntity.h"
#include "game/fx/FightBloodFxEntity.h"
#include "game/fx/FightKickFxEntity.h"
#include "game/level/BusyTapPM.h"
#include "game/level/CameraEntity.h"
#include "game/level/LevelHapticsPM.h"
#include "game/level/LevelPM.h"
#include "game/level/LocationRoadEntity.h"
#include "game/level/LocationSpotEntity.h"
#include "game/level/LocationSpotView.h"
#include "game/level/TapAnswerPM.h"
#include "game/level/TutorialEntity.h"
#include "game/player/FighterScale.h"
#include "game/player/PlayerEntity.h"
#include "game/sound/LevelSoundsEntity.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Game {

LevelEntity::LevelEntity(const Ctx& ctx)
    : _ctx(ctx) {
    // The rules come first because LevelPM's constructor puts the enemy spots on the unvisited
    // list, and ApplyResume can only remove what is already there.
    CreatePm();
    ApplyResume();
    // Subscribed after ApplyResume, whose assignment replaces the whole record; new wins are then
    // appended behind the picked-up ones, in fight order.
    RecordFights();
    BuildLevel();
    CreateBusyTapQueue();
    AddUnsafe(std::make_shared<LevelHapticsPM>(
        LevelHapticsPM::Ctx{.targetLocationSpot = _targetLocationSpot, .onFightEnd = _onFightEnd}));
}

// Tests only whether a state was given and does not read through the pointer, so it needs nothing
// of the state itself.
bool LevelEntity::Resumed() const {
    return _ctx.resume != nullptr;
}

// Read from the level's own copy: the state it was picked up at need not outlive the construction.
bool LevelEntity::ResumedMidway() const {
    // A picked-up state that is still fresh answers false, so its board may show the tutorial hint
    // like a new one, while Resumed() still keeps the level start from being reported.
    return Resumed() && !_fightsWon.IsFresh();
}

// Each removal is also observed by LevelPM, which lowers its count for that spot, so a spot
// already won cannot become a target again.
void LevelEntity::ApplyResume() {
    if (!Resumed())
        return;
    _fightsWon = *_ctx.resume;
    for (const Spot spot : _fightsWon.fightsWon)
        _unvisitedLocationSpots.Remove(spot);
}

// A lost fight or a null spot adds nothing. LevelPM announces a fight's end before the level's win
// or loss, so the deciding win is on record by the time either is heard.
void LevelEntity::RecordFights() {
    AddUnsafe(_onFightEnd.SubscribeWithSkip([this](bool isWinner, Spot spot) {
        if (isWinner && spot != nullptr)
            _fightsWon.fightsWon.push_back(spot);
    }));
}

void LevelEntity::CreateBusyTapQueue() {
    AddUnsafe(std::make_shared<BusyTapPM>(BusyTapPM::Ctx{
        .playerState = _playerState,
        .onLocationSpotClick = _onLocationSpotClick,
        .onWin = _ctx.onWin,
        .onLoss = _ctx.onLoss,
    }));
}

// The start trigger is chosen here because LevelPM fires it inside its own constructor; a
// picked-up level hands over a private trigger, and the game's onStart stays silent.
void LevelEntity::CreatePm() {
    AddUnsafe(std::make_shared<LevelPM>(LevelPM::Ctx{
        .levelInfo = _ctx.levelInfo,
        .playerHp = _playerHp,
        .playerState = _playerState,
        .onLevelStart = Resumed() ? _onResumedStart : _ctx.onStart,
        .onLevelWin = _ctx.onWin,
        .onLevelLoss = _ctx.onLoss,
        .currentPlayerLocationSpot = _currentPlayerLocationSpot,
        .targetLocationSpot = _targetLocationSpot,
        .unvisitedLocationSpots = _unvisitedLocationSpots,
        .onLocationSpotClick = _onLocationSpotClick,
        .onLocationSpotReached = _onLocationSpotReached,
        .onFightStart = _onFightStart,
        .onFightEnd = _onFightEnd,
        .onFightAnimationEnd = _onFightAnimationEnd,
        .lostAtDeadEnd = _ctx.lostAtDeadEnd,
    }));
}

void LevelEntity::BuildLevel() {
    CreateCamera();
    CreateLocationSpots();
    CreateLocationRoads();
    CreatePlayerEntity();
    CreateEnemyEntities();
    CreateFightKickFxEntity();
    CreateFightBloodFxEntity();
    CreateLevelBiom();
    CreateTutorial();
    // Framed once the board's own bands (the tutorial's hint) are up, so the first frame shows it right.
    if (Engine::Object::Exists(_cameraView.Get()))
        _cameraView->FrameBoard(*_ctx.levelInfo);
    CreateTapAnswers();
    CreateLevelSounds();
}

void LevelEntity::CreateCamera() {
    auto camera = std::make_shared<CameraEntity>(CameraEntity::Ctx{
        .onWin = _ctx.onWin,
        .onFightEnd = _onFightEnd,
        .contentProvider = _ctx.contentProvider,
    });
    // Kept for BuildLevel, which frames the board only after the other parts exist and skips the
    // framing if the view is gone.
    _cameraView = camera->View();
    AddUnsafe(camera);
}

void LevelEntity::CreateLocationSpots() {
    // Where the spots' own subscriptions stood; the roads that follow hear fight ends here too.
    AddUnsafe(_spotFightEnds.Follow(_onFightEnd));
    AddUnsafe(_spotTapAnswers.Follow(_onTapAnswered));
    // Copied into a set so that each spot costs one lookup instead of a list scan. The list now
    // holds the enemy spots still to beat, so every other spot, including those won before a
    // pick-up, starts as visited.
    const std::unordered_set<Spot> unvisited(_unvisitedLocationSpots.begin(), _unvisitedLocationSpots.end());
    for (const auto& spot : _ctx.levelInfo->locationSpots)
        CreateLocationSpot(spot.get(), !unvisited.contains(spot.get()));
}

// Searches in creation order; a spot whose entity had no view was not stored and gives null as
// well.
Engine::GameObject* LevelEntity::SpotObject(Spot spot) const {
    for (const auto& [shown, object] : _spotObjects)
        if (shown == spot)
            return object.Get();
    return nullptr;
}

void LevelEntity::CreateLocationSpot(Spot spot, bool visitedAtStart) {
    const auto entity = AddUnsafe(std::make_shared<LocationSpotEntity>(LocationSpotEntity::Ctx{
        .locationSpotInfo = spot,
        .onLocationSpotClick = _onLocationSpotClick,
        .fightEnds = _spotFightEnds,
        .visitedAtStart = visitedAtStart,
        .contentProvider = _ctx.contentProvider,
        .tapAnswers = &_spotTapAnswers,
    }));
    if (LocationSpotView* view = entity->View())
        _spotObjects.emplace_back(spot, &view->GetGameObject());
}

void LevelEntity::CreateLocationRoads() {
    // Each unordered pair of ends makes one road, at the place of its first mention.
    std::unordered_set<std::uint64_t> known;
    // Walks each spot's own list of neighbours, so a link is found even if only one of its two
    // ends mentions it. Empty cells get no road from either side.
    for (const auto& a : _ctx.levelInfo->locationSpots) {
        if (a->IsEmptyCell())
            continue;
        for (const int id : a->connectedSpotsIds) {
            const Spot b = SpotAt(id);
            // An id outside the level has been logged by SpotAt and costs only its own road; the
            // remaining neighbours are still handled.
            if (b == nullptr || b->IsEmptyCell())
                continue;
            // Putting the smaller id first makes both directions equal: spot 3 listing 7 and spot
            // 7 listing 3 both give {3, 7}, and the second insert fails, so one road is made.
            const GameData::LocationSpotConnection connection{std::min(a->id, b->id), std::max(a->id, b->id)};
            if (!known.insert(PairKey(connection)).second)
                continue;
            const Spot spot1 = SpotAt(connection.Id1);
            const Spot spot2 = SpotAt(connection.Id2);
            if (spot1 != nullptr && spot2 != nullptr)
                CreateLocationRoad(spot1, spot2);
        }
    }
}

std::uint64_t LevelEntity::PairKey(const GameData::LocationSpotConnection& connection) {
    // The first id fills the upper 32 bits and the second the lower: {2, 5} gives 2 * 2^32 + 5 =
    // 8589934597. Going through uint32 first keeps a negative id from spreading its sign bits over
    // the other half.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(connection.Id1)) << 32U) |
           static_cast<std::uint32_t>(connection.Id2);
}

void LevelEntity::CreateLocationRoad(Spot spot1, Spot spot2) {
    // The fighter's spot is given only for a level picked up midway; null tells the road that the
    // level begins at its start.
    AddUnsafe(std::make_shared<LocationRoadEntity>(LocationRoadEntity::Ctx{
        .levelInfo = _ctx.levelInfo,
        .spot1 = spot1,
        .spot2 = spot2,
        .unvisitedLocationSpots = _unvisitedLocationSpots,
        .playerState = _playerState,
        .onFightEnd = _onFightEnd,
        .fightEnds = _spotFightEnds,
        .contentProvider = _ctx.contentProvider,
        .resumedAt = ResumedMidway() ? _fightsWon.FighterSpot(*_ctx.levelInfo) : nullptr,
    }));
}

void LevelEntity::CreatePlayerEntity() {
    // The fighter gets the level's own copy of the state, not the caller's, which may be gone
    // after construction. It is passed for a fresh picked-up state too, unlike the roads' and
    // enemies' data.
    AddUnsafe(std::make_shared<PlayerEntity>(PlayerEntity::Ctx{
        .playerHp = _playerHp,
        .playerState = _playerState,
        .playerPosition = _playerPosition,
        .startPlayerLocationSpot = _startPlayerLocationSpot,
        .currentPlayerLocationSpot = _currentPlayerLocationSpot,
        .targetLocationSpot = _targetLocationSpot,
        .onLocationSpotReached = _onLocationSpotReached,
        .onWin = _ctx.onWin,
        .onFightStart = _onFightStart,
        .onFightEnd = _onFightEnd,
        .onFightAnimationEnd = _onFightAnimationEnd,
        .levelInfo = _ctx.levelInfo,
        .contentProvider = _ctx.contentProvider,
        .resume = Resumed() ? &_fightsWon : nullptr,
    }));
}

void LevelEntity::CreateEnemyEntities() {
    // Worked out once from the whole level, so all its enemies share one scale per hit point.
    const float scalePerHp =
        FighterScale::ScalePerHp(*_ctx.levelInfo, _ctx.contentProvider->Settings().PlayerSettings());
    // Where the enemies' own subscriptions stood.
    AddUnsafe(_spotTargeted.Follow(_targetLocationSpot));
    // Both relays are connected before the first enemy is made, so enemies can be given them ready
    // to use.
    AddUnsafe(_spotFightStarts.Follow(_onFightStart));
    for (const auto& spot : _ctx.levelInfo->locationSpots)
        if (_ctx.levelInfo->IsEnemySpot(*spot))
            CreateEnemyEntity(spot.get(), scalePerHp, BeatenFrom(spot.get()));
}

// The position of the spot in the won list is the number of the fight, and CameFrom needs that
// number to tell where the fighter stood before it. A spot not on the list is still to fight and
// gives null.
LevelEntity::Spot LevelEntity::BeatenFrom(Spot spot) const {
    const auto& won = _fightsWon.fightsWon;
    const auto found = std::find(won.begin(), won.end(), spot);
    if (!ResumedMidway() || found == won.end())
        return nullptr;
    return _fightsWon.CameFrom(*_ctx.levelInfo, static_cast<std::size_t>(found - won.begin()));
}

void LevelEntity::CreateEnemyEntity(Spot spot, float scalePerHp, Spot beatenFrom) {
    AddUnsafe(std::make_shared<EnemyEntity>(EnemyEntity::Ctx{
        .scalePerHp = scalePerHp,
        .locationSpotInfo = spot,
        .currentPlayerLocationSpot = _currentPlayerLocationSpot,
        .targetLocationSpot = _targetLocationSpot,
        .targeted = _spotTargeted,
        .fightStarts = _spotFightStarts,
        .onWin = _ctx.onWin,
        .onFightEnd = _onFightEnd,
        .contentProvider = _ctx.contentProvider,
        .beatenFrom = beatenFrom,
    }));
}

void LevelEntity::CreateFightKickFxEntity() {
    AddUnsafe(std::make_shared<FightKickFxEntity>(FightKickFxEntity::Ctx{
        .playerPosition = _playerPosition,
        .onFightStart = _onFightStart,
        .contentProvider = _ctx.contentProvider,
    }));
}

void LevelEntity::CreateFightBloodFxEntity() {
    AddUnsafe(std::make_shared<FightBloodFxEntity>(FightBloodFxEntity::Ctx{
        .playerPosition = _playerPosition,
        .onFightStart = _onFightStart,
        .contentProvider = _ctx.contentProvider,
    }));
}

void LevelEntity::CreateLevelBiom() {
    const auto& bioms = _ctx.contentProvider->LevelsBioms();
    // Returning here also keeps the modulo below from dividing by zero.
    if (bioms.empty()) {
        Engine::Log::Error(
            "LevelEntity: the content provider holds no biome template; the level has no scenery");
        return;
    }
    // A negative index counts as level 0, since the cast to an unsigned type would turn it into a
    // huge number.
    const int index = std::max(0, _ctx.levelIndex.Value());
    // Five levels in a row share a template and the list then repeats: with 3 templates, levels 0
    // to 4 take the first, 5 to 9 the second, and level 15 gives 15 / 5 = 3, 3 % 3 = 0, the first
    // again.
    const Engine::GameObject* biom = bioms[static_cast<std::size_t>(index / 5) % bioms.size()];
    _levelBiom =
        ViewFactory::Copy(biom, ViewPlacement::At(glm::vec3(0.0f)),
                          "LevelEntity: the chosen biome template is missing; the level has no scenery");
}

// Unlike the biomes, tutorials do not repeat: index n takes entry n, and a level past the end of
// the list has none.
void LevelEntity::CreateTutorial() {
    const auto& tutorials = _ctx.contentProvider->LevelsTutorials();
    const int index = _ctx.levelIndex.Value();
    // A level picked up again has been played past its hint.
    if (!_ctx.withTutorial || ResumedMidway() || index < 0 ||
        static_cast<std::size_t>(index) >= tutorials.size())
        return;
    AddUnsafe(std::make_shared<TutorialEntity>(TutorialEntity::Ctx{
        .onLocationSpotClick = _onLocationSpotClick,
        .targetLocationSpot = _targetLocationSpot,
        .tutorialTemplate = tutorials[static_cast<std::size_t>(index)],
        .uiRoot = _ctx.uiRoot,
    }));
}

// After the rules, which judge a tap first.
void LevelEntity::CreateTapAnswers() {
    AddUnsafe(std::make_shared<TapAnswerPM>(TapAnswerPM::Ctx{
        .onLocationSpotClick = _onLocationSpotClick,
        .targetLocationSpot = _targetLocationSpot,
        .playerState = _playerState,
        .onTapAnswered = _onTapAnswered,
    }));
}

void LevelEntity::CreateLevelSounds() {
    AddUnsafe(std::make_shared<LevelSoundsEntity>(LevelSoundsEntity::Ctx{
        .onTapAnswered = _onTapAnswered,
        .playerState = _playerState,
        .onFightStart = _onFightStart,
        .onFightEnd = _onFightEnd,
        .onWin = _ctx.onWin,
        .onLoss = _ctx.onLoss,
        .fightHits = _ctx.contentProvider->Sounds().fightHits,
        .lostAtDeadEnd = _ctx.lostAtDeadEnd,
    }));
}

// Ids double as positions in locationSpots, so the lookup is a bounds check and an index; callers
// must handle the null.
LevelEntity::Spot LevelEntity::SpotAt(int id) const {
    const auto& spots = _ctx.levelInfo->locationSpots;
    if (id < 0 || static_cast<std::size_t>(id) >= spots.size()) {
        Engine::Log::ErrorFormat("LevelEntity: a spot lists the id {0}, which names no spot of the level",
                                 id);
        return nullptr;
    }
    return spots[static_cast<std::size_t>(id)].get();
}

// The scenery is a plain copied object that was not handed to AddUnsafe, so it is destroyed by
// hand. The check covers a level that got no scenery or whose scenery is already gone.
void LevelEntity::OnDispose() {
    if (Engine::Object::Exists(_levelBiom.Get()))
        Engine::Object::Destroy(_levelBiom.Get());
}

} // namespace Game
