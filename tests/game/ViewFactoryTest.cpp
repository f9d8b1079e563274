// Every entity that copies a content template says in its own words when the template, or the view the
// template should carry, is missing; the game goes on without that part.
#include "data/ContentProvider.h"
#include "engine/scene/Scene.h"
#include "game/support/ContentFixture.h"
#include "host/GameSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A catalogue whose templates are all absent, or all bare objects that carry no view.
std::unique_ptr<GameData::ContentProvider> Catalogue(bool bare) {
    // Passing false leaves every template null, and passing true fills each with an object that
    // has a name but no view component. The level itself is real in both cases, so the game gets
    // far enough to ask for every kind of part.
    GameData::ContentProvider::Parts parts;
    parts.templates = std::make_unique<Engine::Scene>(false);
    const auto make = [&](const char* name) -> GameData::ContentProvider::Template {
        return bare ? parts.templates->CreateGameObject(name) : nullptr;
    };
    parts.cameraView = make("CameraRig");
    parts.playerView = make("Player");
    parts.enemyView = make("Enemy");
    parts.locationSpotView = make("Spot");
    parts.locationRoadView = make("Road");
    // The arrows and the two effects are absent or bare as well, but no line about them appears in
    // either expected list.
    parts.locationArrows = make("Arrows");
    parts.fightKickFx = make("KickFx");
    parts.fightBloodFx = make("BloodFx");
    parts.levelsBioms = {make("Biome")};
    parts.levelsTutorials = {make("Tutorial")};
    parts.startScreenUIView = make("StartScreen");
    parts.levelInfoScreenUIView = make("LevelInfoScreen");
    parts.winScreenUIView = make("WinScreen");
    parts.gameOverScreenUIView = make("GameOverScreen");
    // Two connected cells give two spots, one road, one player and one enemy. That sets how many
    // lines of each kind the test expects.
    parts.levels.push_back(GameTest::MakeLevel({0, {{5, {0, 0, 0}, {1}}, {1, {4, 0, 0}, {0}}}}));
    // The scene that owns the template objects moves along with the parts, so the template
    // pointers stay valid in the provider.
    return std::make_unique<GameData::ContentProvider>(std::move(parts));
}

// Runs a whole game for half a second and returns, in log order, the lines that contain the word
// "template". They are gathered before Stop, so messages from the shutdown are not included.
std::vector<std::string> TemplateFaults(bool bare) {
    Host::GameSession session(Catalogue(bare), Host::SessionOptions{});
    session.Start();
    session.Wait(0.5);
    std::vector<std::string> faults;
    for (const std::string& line : session.LogLines())
        if (line.find("template") != std::string::npos)
            faults.push_back(line);
    session.Stop();
    return faults;
}

// Compares complete lists rather than searching for single lines, so a missing, repeated or
// reordered message fails the test, and so does an unexpected one that mentions a template.
TEST(ViewFactory, MissingTemplatesAndViewsLogEachEntitysOwnLineInTheOrderOfCreation) {
    const std::vector<std::string> screens{"StartScreenUIView", "WinScreenUIView", "LevelInfoScreenUIView",
                                           "GameOverScreenUIView"};
    std::vector<std::string> absent;
    for (const std::string& screen : screens)
        absent.push_back("error: " + screen + ": the content provider has no template for this screen");
    // The spot line appears twice, once for each cell of the level. The biome and the tutorial
    // come after the fighters.
    absent.insert(absent.end(),
                  {
                      "error: CameraEntity: the content provider has no CameraView template",
                      "error: LocationSpotEntity: the content provider has no LocationSpotView template",
                      "error: LocationSpotEntity: the content provider has no LocationSpotView template",
                      "error: LocationRoadEntity: the content provider has no LocationRoadView template",
                      "error: PlayerEntity: the content provider has no PlayerView template",
                      "error: EnemyEntity: the content provider has no EnemyView template",
                      "error: LevelEntity: the chosen biome template is missing; the level has no scenery",
                      "error: TutorialEntity: the tutorial template is missing",
                  });
    EXPECT_EQ(TemplateFaults(false), absent);

    // Pairs by position with the screens list above, so both must keep the same order.
    const std::vector<std::string> copies{"StartScreen", "WinScreen", "LevelInfoScreen", "GameOverScreen"};
    std::vector<std::string> viewless;
    // For i = 0 this gives: error: StartScreenUIView: the template "StartScreen" has no
    // StartScreenUIView component.
    for (std::size_t i = 0; i < screens.size(); ++i)
        viewless.push_back("error: " + screens[i] + ": the template \"" + copies[i] + "\" has no " +
                           screens[i] + " component");
    // Six lines follow here instead of eight. A biome or tutorial template needs no view
    // component, so a bare object is accepted and nothing is logged for it.
    viewless.insert(
        viewless.end(),
        {
            "error: CameraEntity: the CameraView template carries no CameraView",
            "error: LocationSpotEntity: the LocationSpotView template carries no LocationSpotView",
            "error: LocationSpotEntity: the LocationSpotView template carries no LocationSpotView",
            "error: LocationRoadEntity: the LocationRoadView template carries no LocationRoadView",
            "error: PlayerEntity: the PlayerView template \"Player\" has no PlayerView component",
            "error: EnemyEntity: the EnemyView template \"Enemy\" has no EnemyView component",
        });
    EXPECT_EQ(TemplateFaults(true), viewless) << "bare copies are made and destroyed again";
}

} // namespace
