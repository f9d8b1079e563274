// The content pack loader: the bundled pack loads whole; a broken pack is refused with every fault
// named by file, place and what is wrong, and nothing of it is handed out.
#include "content/PackLoader.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/json/Json.h"
#include "engine/log/ILogSink.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "game/GameComponents.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode hands the bytes over unchanged, so a file read here and written back by WriteText
// differs only where a test altered it. A file that cannot be opened gives an empty string rather
// than an error; in Replace the search then finds nothing and the assertion reports it.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The unnamed stream lives only to the end of the statement, where it is flushed and closed, so
// the whole text is on disk before the pack is loaded. Opening it for output empties a file that
// already exists.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Replaces the first occurrence of `from` in a file of the pack.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadText(file);
    const auto at = text.find(from);
    // Without this check a change to the bundled pack could leave a case with nothing broken.
    // ASSERT_NE needs a function returning void, and it leaves only Replace: the failure is
    // recorded, but the calling test goes on.
    ASSERT_NE(at, std::string::npos) << from << " not found in " << file;
    text.replace(at, from.size(), to);
    WriteText(file, text);
}

// Joins the faults with one line for each, so a test can search them all at once whatever their
// order, and print them when an expectation fails.
std::string AllFaults(const Content::LoadResult<GameData::ContentProvider>& result) {
    std::string text;
    for (const auto& fault : result.faults)
        text += fault.ToString() + "\n";
    return text;
}

class PackLoader : public ::testing::Test {
protected:
    // Runs once, before the first test of the fixture. The templates name their component types as
    // text, such as "BoxCollider", so the types have to be registered before a pack is loaded.
    static void SetUpTestSuite() {
        Engine::RegisterEngineComponents();
        Game::RegisterGameComponents();
    }
    void SetUp() override {
        // The running test's name is part of the folder name, so tests of this fixture do not
        // write into each other's copy.
        pack_ = TestSupport::TempPath(
            "spotfight-pack-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An interrupted run may have left its folder behind, and fs::copy with only the recursive
        // option fails on a file that already exists. Removing a folder that is not there is no
        // error.
        fs::remove_all(pack_);
        fs::copy(SPOTFIGHT_CONTENT_DIR, pack_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(pack_); }
    // The bundled pack copied anew, then broken.
    void BreakAFreshCopy(const std::function<void(const fs::path&)>& breakIt) {
        // The framework has already run SetUp for the test, so the old copy is dropped and made
        // again by hand. The test's name has not changed, so pack_ keeps its path, and the faults
        // of one case cannot show up in the next.
        TearDown();
        SetUp();
        breakIt(pack_);
    }

    // The test's own copy of the pack. Edits go here and not to SPOTFIGHT_CONTENT_DIR, which the
    // tests share and only read.
    fs::path pack_;
};

TEST_F(PackLoader, TheBundledPackLoadsWithNoFault) {
    const auto result = Content::LoadPack(SPOTFIGHT_CONTENT_DIR);
    // An assertion and not an expectation, because the value is dereferenced just below and a
    // refused pack has none.
    ASSERT_TRUE(result.Ok()) << AllFaults(result);
    EXPECT_TRUE(result.faults.empty());
    const GameData::ContentProvider& content = *result.value;
    // A lower bound leaves room for more levels in the pack, while the biomes and tutorials below
    // are counted exactly.
    EXPECT_GE(content.Levels().size(), 10u);
    EXPECT_EQ(content.LevelsBioms().size(), 3u);
    EXPECT_EQ(content.LevelsTutorials().size(), 3u);
    EXPECT_EQ(content.LocationSpotView()->Name(), "LocationSpotView");
    EXPECT_EQ(content.UI().StartScreenUIView()->Name(), "StartScreenUIView");
    EXPECT_EQ(content.Settings().AdsSettings().interstitialAdsStrategy,
              GameData::InterstitialAdsStrategy::Customizable);
    EXPECT_TRUE(content.Settings().AdsSettings().showBannerAtStart);
    EXPECT_FALSE(content.Settings().ServicesSettings().attributionApiKey.empty());
    EXPECT_EQ(content.UI().SoundButtonUIView()->Name(), "SoundButtonUIView");
    // Goes through the engine's own list of event names, so a name added there fails here until
    // the pack gives it a sound. The name is turned into its event first, then the event is looked
    // up among the sounds.
    for (const auto name : Engine::kSoundEventNames)
        EXPECT_NE(content.Sounds().For(*Engine::SoundEventNamed(name)), nullptr) << name << " is silent";
    EXPECT_EQ(content.Sounds().fightHits.size(), 2u);
}

TEST_F(PackLoader, LevelOverridesReplaceThePacksLevels) {
    Content::PackOptions options;
    // The bundled pack has at least ten levels, so a count of one below shows that the list takes
    // the place of the pack's levels and is not added to them. The nine spots then show that the
    // one left is level03.
    options.levelOverrides = {fs::path(SPOTFIGHT_CONTENT_DIR) / "levels/level03.json"};
    const auto result = Content::LoadPack(SPOTFIGHT_CONTENT_DIR, options);
    ASSERT_TRUE(result.Ok()) << AllFaults(result);
    ASSERT_EQ(result.value->Levels().size(), 1u);
    EXPECT_EQ(result.value->Levels()[0]->locationSpots.size(), 9u);
}

// One way to break a pack. The name goes into the trace of a failure, breakIt edits the fresh
// copy, and expected is searched for as a substring, so it may stop before the part of a message
// that a test does not want to fix.
struct BrokenCase {
    const char* name;
    std::function<void(const fs::path& pack)> breakIt;
    // A piece of one fault: the file and the place inside it, then what is wrong.
    std::string expected;
};

TEST_F(PackLoader, EachBrokenPackIsRefusedWithTheFaultNamed) {
    const BrokenCase cases[] = {
        {"no level",
         [](const fs::path& p) {
             // Keeps the file valid JSON by moving the old entries under a new key: "levels": [a,
             // b] becomes "levels": [], "unused": [a, b]. The piece looked for is the complaint
             // about that extra key; the next case covers the empty list alone.
             Replace(p / "content.json", "\"levels\": [", "\"levels\": [], \"unused\": [");
         },
         "content.json: unused: unknown key"},
        {"empty level list",
         [](const fs::path& p) {
             std::string text = ReadText(p / "content.json");
             const auto start = text.find("\"levels\": [");
             const auto end = text.find(']', start);
             // The cut runs from the key to the first closing bracket, and the + 1 takes that
             // bracket along. It works as long as the entries hold no bracket of their own, since
             // a nested list would end the cut too early.
             text.replace(start, end - start + 1, "\"levels\": []");
             WriteText(p / "content.json", text);
         },
         "content.json: levels: needs at least one level"},
        {"no biome",
         [](const fs::path& p) {
             std::string text = ReadText(p / "content.json");
             const auto start = text.find("\"levelsBioms\": [");
             const auto end = text.find(']', start);
             text.replace(start, end - start + 1, "\"levelsBioms\": []");
             WriteText(p / "content.json", text);
         },
         "content.json: levelsBioms: needs at least one entry"},
        {"absolute path",
         [](const fs::path& p) {
             Replace(p / "content.json", "\"templates/road.json\"", "\"/etc/hostname\"");
         },
         "content.json: locationRoadView: \"/etc/hostname\" is an absolute path"},
        {"path out of the pack",
         [](const fs::path& p) {
             Replace(p / "content.json", "\"templates/road.json\"", "\"../road.json\"");
         },
         "content.json: locationRoadView: \"../road.json\" leaves the pack's folder"},
        {"link out of the pack",
         [](const fs::path& p) {
             // The path written in content.json stays as it was and looks like one inside the
             // pack. Unlike in the two cases before, only following the link shows that it leads
             // out. The real file must go first, as a link cannot be made over it.
             fs::remove(p / "templates/road.json");
             fs::create_symlink("/etc/hostname", p / "templates/road.json");
         },
         "content.json: locationRoadView: \"templates/road.json\" leads outside the pack's folder"},
        {"unknown component type",
         [](const fs::path& p) { Replace(p / "templates/spot.json", "\"BoxCollider\"", "\"CubeCollider\""); },
         "templates/spot.json: components[1].type: unknown component type \"CubeCollider\""},
        {"unknown field",
         [](const fs::path& p) { Replace(p / "templates/spot.json", "\"size\":", "\"extent\":"); },
         "templates/spot.json: components[1].extent: unknown field \"extent\" of component BoxCollider"},
        {"reference to a missing object",
         [](const fs::path& p) {
             Replace(p / "templates/spot.json", "\"visitedMark\": \"VisitedMark\"",
                     "\"visitedMark\": \"Mark\"");
         },
         "templates/spot.json: components[0].visitedMark: no object at path \"Mark\""},
        {"wrong type",
         [](const fs::path& p) {
             Replace(p / "templates/road.json", "\"scale\": [0.8, 0.06, 1.0]", "\"scale\": 2");
         },
         "templates/road.json: children[1].scale: expected"},
        {"syntax error", [](const fs::path& p) { Replace(p / "templates/kick.json", "\"name\"", "name"); },
         "templates/kick.json:2:"},
        {"spot without a collider",
         [](const fs::path& p) {
             // The comma and line break before the entry are removed with it, so the list stays
             // valid JSON and the missing collider is what gets reported. The text must match the
             // template's layout exactly.
             Replace(p / "templates/spot.json",
                     ",\n    {\"type\": \"BoxCollider\", \"center\": [0, 0.5, 0], \"size\": [2.4, 1.0, 2.4]}",
                     "");
         },
         "templates/spot.json: the root object must carry a collider"},
        {"fighter without a label",
         [](const fs::path& p) {
             // Edits the parsed document instead of its text, so this case does not depend on how
             // the template is laid out.
             Engine::Json enemy = *Engine::Json::Parse(ReadText(p / "templates/enemy.json"));
             for (std::size_t i = 0; i < enemy["children"].Size(); ++i) {
                 Engine::Json& child = enemy["children"][i];
                 if (child["name"] == "HpInfo") {
                     Engine::Json rest = Engine::Json::Array();
                     // Starts at 1 to leave out the first component of HpInfo and keep the others
                     // in order. As child is a reference, the assignment below changes enemy
                     // itself, which is then written back.
                     for (std::size_t k = 1; k < child["components"].Size(); ++k)
                         rest.Push(child["components"][k]);
                     child["components"] = std::move(rest);
                 }
             }
             WriteText(p / "templates/enemy.json", enemy.Dump());
         },
         "templates/enemy.json: the template must hold a HpInfoView component"},
        {"level id that is not its index",
         [](const fs::path& p) { Replace(p / "levels/level01.json", "{\"id\": 1,", "{\"id\": 4,"); },
         "levels/level01.json: locationSpots[1].id:"},
        {"bad settings value",
         [](const fs::path& p) { Replace(p / "settings/ads.json", "\"Customizable\"", "\"Sometimes\""); },
         "settings/ads.json: interstitialAdsStrategy: expected one of"},
        {"unknown waveform",
         [](const fs::path& p) { Replace(p / "sounds/hit.json", "\"sine\"", "\"sinus\""); },
         "sounds/hit.json: layers[0].wave: expected one of \"sine\""},
        {"variation out of range", [](const fs::path& p) { Replace(p / "sounds/hit.json", "0.12", "0.9"); },
         "sounds/hit.json: pitchVariation: must lie between 0 and 0.5"},
        {"fades longer than the layer",
         [](const fs::path& p) {
             // The fades take 0.002 + 0.11 = 0.112, which fits into a duration of 0.14 but not
             // into 0.05, so shortening the layer alone is enough to break the rule.
             Replace(p / "sounds/hit.json", "\"duration\": 0.14", "\"duration\": 0.05");
         },
         "sounds/hit.json: layers[0]: attack 0.002 and release 0.11 together last longer"},
        {"two sounds of one name",
         [](const fs::path& p) { Replace(p / "sounds/click.json", "\"click\"", "\"tap\""); },
         "sounds/click.json: name: the sound \"tap\" is already made by"},
        {"unknown game event",
         [](const fs::path& p) { Replace(p / "sounds/events.json", "\"tapTaken\"", "\"tapTook\""); },
         "sounds/events.json: events.tapTook: \"tapTook\" is no game event"},
        {"event naming no sound",
         [](const fs::path& p) {
             // The first "hit" is the event and the second the sound it plays. Only the second
             // changes, so the event stays a known one and the fault is about the sound.
             Replace(p / "sounds/events.json", "\"hit\": \"hit\"", "\"hit\": \"punch\"");
         },
         "sounds/events.json: events.hit: \"punch\" names no sound of the pack"},
        {"hits out of order", [](const fs::path& p) { Replace(p / "sounds/events.json", "0.55", "0.1"); },
         "sounds/events.json: fightHits[1]: the hits must be in the order they land"},
    };
    // The checks in the loop are expectations, so a case that fails does not keep the later ones
    // from running. Besides the named fault, each case must leave the value null: a broken pack is
    // not handed out in part.
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        BreakAFreshCopy(c.breakIt);
        const auto result = Content::LoadPack(pack_);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.value, nullptr);
        EXPECT_NE(AllFaults(result).find(c.expected), std::string::npos) << AllFaults(result);
    }
}

// Takes the place of the log's sink for as long as it lives and keeps the text of error messages,
// dropping the other levels. The destructor puts the earlier sink back, so if two of these were
// nested, the inner one would have to go first.
class ErrorLines final : public Engine::ILogSink {
public:
    ErrorLines()
        : previous_(Engine::Log::Sink()) {
        // previous_ has been filled in the initialiser list by now. Asking for the sink after this
        // call would return this very object, and the destructor would then leave the log pointing
        // at it.
        Engine::Log::SetSink(this);
    }
    ~ErrorLines() override { Engine::Log::SetSink(previous_); }
    void Write(Engine::LogLevel level, std::string_view text) override {
        if (level == Engine::LogLevel::Error)
            lines.emplace_back(text);
    }
    std::vector<std::string> lines;

private:
    // Borrowed, not owned: it is put back but not deleted, so it must outlive this object.
    Engine::ILogSink* previous_;
};

Content::PackOptions LevelsWhenPlayed() {
    Content::PackOptions options;
    options.levelsWhenPlayed = true;
    return options;
}

// Loading checks each level file only so far as to report a file that cannot be read or is not JSON,
// with the message a full read gives; the level itself is read when it is first asked for.
TEST_F(PackLoader, LevelsReadWhenPlayedKeepTheReportOfABrokenFile) {
    const BrokenCase cases[] = {
        {"missing file", [](const fs::path& p) { fs::remove(p / "levels/level02.json"); },
         "levels/level02.json: "},
        {"folder",
         [](const fs::path& p) {
             // The file has to go before a folder can take its name. The path then still exists,
             // so a check for existence alone would let this case through.
             fs::remove(p / "levels/level02.json");
             fs::create_directory(p / "levels/level02.json");
         },
         "levels/level02.json: "},
        {"syntax error",
         [](const fs::path& p) { Replace(p / "levels/level02.json", "\"id\": 0,", "\"id\" 0,"); },
         "levels/level02.json:"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        BreakAFreshCopy(c.breakIt);
        // The same broken copy is loaded both ways and the complete fault texts are compared. That
        // is why the expected pieces above can be as short as a file name.
        const auto whole = Content::LoadPack(pack_);
        const auto whenPlayed = Content::LoadPack(pack_, LevelsWhenPlayed());
        EXPECT_FALSE(whenPlayed.Ok());
        EXPECT_NE(AllFaults(whenPlayed).find(c.expected), std::string::npos) << AllFaults(whenPlayed);
        EXPECT_EQ(AllFaults(whenPlayed), AllFaults(whole));
    }
}

TEST_F(PackLoader, ALevelReadWhenPlayedIsReadAtItsFirstUseAndItsFaultLogged) {
    const auto result = Content::LoadPack(pack_, LevelsWhenPlayed());
    ASSERT_TRUE(result.Ok()) << AllFaults(result);
    const GameData::ContentProvider& content = *result.value;
    // The whole load used for the count must come before the file is broken below; after that it
    // would be refused and its value would be null.
    EXPECT_EQ(content.LevelCount(), Content::LoadPack(pack_).value->Levels().size());

    // Broken after loading: only a read at its first use can see it.
    Replace(pack_ / "levels/level02.json", "{\"id\": 1,", "{\"id\": 4,");
    // Set up after the loads, so the lines collected are those of the level reads that follow.
    ErrorLines errors;
    ASSERT_NE(content.Level(0), nullptr);
    EXPECT_EQ(content.Level(0)->locationSpots.size(),
              Content::LoadPack(SPOTFIGHT_CONTENT_DIR).value->Levels()[0]->locationSpots.size());
    // Asked for twice on purpose: both calls give null, but the single line expected below shows
    // that the second neither reads nor logs again. The index past the end also gives null,
    // without a line of its own.
    EXPECT_EQ(content.Level(1), nullptr);
    EXPECT_EQ(content.Level(1), nullptr);
    EXPECT_EQ(content.Level(content.LevelCount()), nullptr);
    ASSERT_EQ(errors.lines.size(), 1u) << "a level that cannot be read is tried once";
    // The message counts levels from one, so index 1 is level 2. The fault of the file follows in
    // the same line, as the next check shows.
    EXPECT_NE(errors.lines[0].find("level 2 cannot be played: "), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("levels/level02.json: locationSpots[1].id:"), std::string::npos)
        << errors.lines[0];
    // Levels() leaves out the one that could not be read, while LevelCount() still counts it.
    EXPECT_EQ(content.Levels().size(), content.LevelCount() - 1);
}

TEST_F(PackLoader, EveryFaultOfAPackIsReportedNotOnlyTheFirst) {
    Replace(pack_ / "templates/spot.json", "\"BoxCollider\"", "\"CubeCollider\"");
    Replace(pack_ / "templates/road.json", "\"MeshRenderer\"", "\"Mesh\"");
    // The first brace in the file is the one that opens the object, so the extra key lands at its
    // very start. With the two edits above, three files are now broken, and each must be named in
    // the one result.
    Replace(pack_ / "settings/player.json", "{", "{\"speed\": 3,");
    const auto result = Content::LoadPack(pack_);
    ASSERT_FALSE(result.Ok());
    const std::string faults = AllFaults(result);
    EXPECT_NE(faults.find("templates/spot.json"), std::string::npos) << faults;
    EXPECT_NE(faults.find("templates/road.json"), std::string::npos) << faults;
    EXPECT_NE(faults.find("settings/player.json: speed: unknown key"), std::string::npos) << faults;
}

} // namespace
