/*
 * Tells the engine's component registry which component types the game has, with one template call
 * per type. The function takes nothing, returns nothing and keeps no state of its own, so its
 * whole effect lies in the registry. A new type that templates should name needs its header
 * included above and its own Register line below.
 */
#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/EnterPoint.h"
#include "game/enemy/EnemyView.h"
#include "game/hpinfo/HpInfoView.h"
#include "game/level/CameraView.h"
#include "game/level/LocationRoadPm.h"
#include "game/level/LocationRoadView.h"
#include "game/level/LocationSpotView.h"
#include "game/level/TutorialView.h"
#include "game/player/PlayerView.h"
#include "game/ui/GameOverScreenUIView.h"
#include "game/ui/LevelInfoScreenUIView.h"
#include "game/ui/SoundButtonUIView.h"
#include "game/ui/StartScreenUIView.h"
#include "game/ui/WinScreenUIView.h"
#include "startup/AttributionInitializer.h"
#include "startup/SocialSdkInitializer.h"

namespace Game {

void RegisterGameComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<EnterPoint>();
    ComponentRegistry::Register<LocationSpotView>();
    ComponentRegistry::Register<LocationRoadView>();
    ComponentRegistry::Register<LocationRoadPm>();
    ComponentRegistry::Register<CameraView>();
    ComponentRegistry::Register<TutorialView>();
    ComponentRegistry::Register<PlayerView>();
    ComponentRegistry::Register<EnemyView>();
    ComponentRegistry::Register<HpInfoView>();
    ComponentRegistry::Register<StartScreenUIView>();
    ComponentRegistry::Register<LevelInfoScreenUIView>();
    ComponentRegistry::Register<WinScreenUIView>();
    ComponentRegistry::Register<GameOverScreenUIView>();
    ComponentRegistry::Register<SoundButtonUIView>();
    // The last two types come from the startup headers, not the game ones; they are registered
    // here so that one call covers both groups.
    ComponentRegistry::Register<SocialSdkInitializer>();
    ComponentRegistry::Register<AttributionInitializer>();
}

} // namespace Game
