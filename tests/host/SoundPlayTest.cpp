// The game's sounds played headless through the real frame loop, raycasts and screens, read back from
// the sound log ("FRAME NAME" per sound started), beside the frames of the game's own log lines.
#include "content/PackLoader.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/services/LocalAdMediationService.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/GameComponents.h"
#include "game/GameState.h"
#include "host/GameSession.h"
#include "host/script/ScriptParser.h"
#include "host/script/ScriptRunner.h"
#include "support/AllocationCounter.h"
#include "support/EndingBoards.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of the sound log, taken apart.
struct Sound {
    long frame;
    std::string name;
};

// A session on the bundled pack with a store the test keeps between sessions (a restart).
class SoundPlay {
public:
    // With a level file, that level is played in place of the pack's.
    explicit SoundPlay(std::shared_ptr<Engine::MemoryKeyValueStore> keep,
                       const std::filesystem::path& level = {})
        : keep_(std::move(keep)) {
        Engine::RegisterEngineComponents();
        Game::RegisterGameComponents();
        Host::SessionOptions options;
        options.contentDir = SPOTFIGHT_CONTENT_DIR;
        options.soundLog = &log_;
        options.keepLog = false;
        if (!level.empty())
            options.pack.levelOverrides.push_back(level);
        auto pack = Content::LoadPack(options.contentDir, options.pack);
        // A fatal assertion returns from the function it stands in and cannot be used in a
        // constructor, hence EXPECT.
        EXPECT_TRUE(pack.Ok());
        // The session wants sole ownership of its store. It gets a thin wrapper around the kept
        // one, so the data outlives the session and the next one can read it.
        session_ = std::make_unique<Host::GameSession>(std::move(pack.value), options,
                                                       std::make_unique<SharedStore>(*keep_));
        // Set before Start so that lines logged during the start are caught too. The view is
        // copied into a string because the map needs a key of its own.
        session_->SetLineListener([this](std::string_view line) {
            lineFrames_.emplace(std::string(line), session_->Runtime().time.frameCount);
        });
        session_->Start();
    }

    // Returns void because the ASSERT macros need it. Calls can follow one another: each script
    // goes on from where the last one left the session.
    void Play(const std::string& script) {
        const Host::ParsedScript parsed = Host::ParseScript(script, "test");
        ASSERT_TRUE(parsed.errors.empty());
        Host::ScriptRunner runner(*session_, "test", [](const std::string&) {});
        std::string error;
        ASSERT_TRUE(runner.Run(parsed.commands, error)) << error;
    }

    // Reads the log from its beginning on each call, so the result holds the sounds of all scripts
    // played so far. The stream splits at white space, which works because a sound's name is a
    // single word.
    std::vector<Sound> Sounds() const {
        std::vector<Sound> sounds;
        std::istringstream in(log_.str());
        Sound sound;
        while (in >> sound.frame >> sound.name)
            sounds.push_back(sound);
        return sounds;
    }
    // The line must match in full. Equal keys of a multimap keep the order they were inserted in,
    // so the frames come back in the order the lines were logged.
    std::vector<long> FramesOf(const std::string& line) const {
        std::vector<long> frames;
        for (auto [at, end] = lineFrames_.equal_range(line); at != end; ++at)
            frames.push_back(at->second);
        return frames;
    }
    Host::GameSession& Session() { return *session_; }

private:
    // The test's store, seen by each session as its own.
    class SharedStore final : public Engine::IKeyValueStore {
    public:
        explicit SharedStore(Engine::MemoryKeyValueStore& store)
            : store_(store) {}
        std::optional<std::string> GetString(std::string_view key) const override {
            return store_.GetString(key);
        }
        void SetString(std::string_view key, std::string_view value) override {
            store_.SetString(key, value);
        }
        bool HasKey(std::string_view key) const override { return store_.HasKey(key); }
        void DeleteKey(std::string_view key) override { store_.DeleteKey(key); }
        bool Flush() override { return store_.Flush(); }

    private:
        // A plain reference: the shared pointer in the enclosing class keeps the store alive.
        Engine::MemoryKeyValueStore& store_;
    };

    std::shared_ptr<Engine::MemoryKeyValueStore> keep_;
    std::ostringstream log_;
    std::multimap<std::string, long> lineFrames_;
    // Declared last so that it is destroyed first. The session holds a pointer to log_, a listener
    // that writes to lineFrames_ and a wrapper around the store behind keep_.
    std::unique_ptr<Host::GameSession> session_;
};

// Keeps the order of the log, so an index into the result means the first, second or later sound
// of that name.
std::vector<Sound> Named(const std::vector<Sound>& sounds, const std::string& name) {
    std::vector<Sound> named;
    for (const Sound& sound : sounds)
        if (sound.name == name)
            named.push_back(sound);
    return named;
}

TEST(SoundPlayTest, WinningTheFirstLevelSoundsEachEventAtItsFrame) {
    SoundPlay play(std::make_shared<Engine::MemoryKeyValueStore>());
    play.Play("press start\ntap spot 1\nwait 3\ntap spot 2\nwait 3\n");
    const std::vector<Sound> sounds = play.Sounds();

    std::set<std::string> kinds;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        kinds.insert(sounds[i].name);
        if (i > 0) {
            EXPECT_LE(sounds[i - 1].frame, sounds[i].frame) << "in frame order";
        }
    }
    EXPECT_GE(sounds.size(), 5u);
    EXPECT_GE(kinds.size(), 4u);

    // Taps and runs at the frames the targets were set; two blows a fight, 0.2 s and 0.55 s after it
    // starts; the outcome and the level's win when the fight ends.
    const auto targets = play.FramesOf("Location spot with id 1 was set as a target");
    ASSERT_EQ(targets.size(), 1u);
    ASSERT_EQ(Named(sounds, "tap").size(), 2u);
    // The tap and the run share the frame in which the target was set.
    EXPECT_EQ(Named(sounds, "tap")[0].frame, targets[0]);
    EXPECT_EQ(Named(sounds, "run")[0].frame, targets[0]);
    const auto starts = play.FramesOf("On Fight Start");
    const auto ends = play.FramesOf("OnFightEnd");
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_EQ(ends.size(), 2u);
    const auto hits = Named(sounds, "hit");
    ASSERT_EQ(hits.size(), 4u);
    for (std::size_t fight = 0; fight < 2; ++fight) {
        // At 60 frames a second 0.2 s is 12 frames and 0.55 s is 33, with one frame of slack for
        // rounding. The hits come in pairs, so the second fight has hits 2 and 3.
        EXPECT_NEAR(hits[2 * fight].frame - starts[fight], 12, 1);
        EXPECT_NEAR(hits[2 * fight + 1].frame - starts[fight], 33, 1);
        EXPECT_EQ(Named(sounds, "fightwon")[fight].frame, ends[fight]);
    }
    ASSERT_EQ(Named(sounds, "levelwon").size(), 1u);
    // The level is won by its second fight, so both sounds fall on that fight's last frame.
    EXPECT_EQ(Named(sounds, "levelwon")[0].frame, ends[1]);
    EXPECT_EQ(sounds.front().name, "click") << "the start button";
}

TEST(SoundPlayTest, ARefusedTapAndATapOnTheBusyFighterEachHaveASoundOfTheirOwn) {
    SoundPlay play(std::make_shared<Engine::MemoryKeyValueStore>());
    // Spot 2 is not next to the spawn; spot 1 is, but the fighter is still on its way to it.
    play.Play("press start\ntap spot 2\ntap spot 1\ntap spot 2\n");
    const std::vector<Sound> sounds = play.Sounds();
    // Index 0 is the click of the start button. The refused tap gives one sound, the accepted tap
    // gives two, and the tap on the busy fighter gives one.
    ASSERT_EQ(sounds.size(), 5u);
    EXPECT_EQ(sounds[1].name, "refuse");
    EXPECT_EQ(sounds[2].name, "tap");
    EXPECT_EQ(sounds[3].name, "run");
    EXPECT_EQ(sounds[4].name, "busy");
    // Neither tap on spot 2 may set a target, whether it was refused or came too early.
    EXPECT_TRUE(play.FramesOf("Location spot with id 2 was set as a target").empty());
}

TEST(SoundPlayTest, AFightWonAtADeadEndIsHeardAsTheLossAlone) {
    const std::filesystem::path level =
        TestSupport::WriteBoard(TestSupport::TempPath("spotfight-dead-end.json"), TestSupport::kDeadEndBoard);
    SoundPlay play(std::make_shared<Engine::MemoryKeyValueStore>(), level);
    play.Play("press start\ntap spot 1\nwait 6\n");
    // Removed before the checks, so an assertion that ends the test early leaves no file behind.
    std::filesystem::remove(level);
    ASSERT_EQ(play.Session().Phase(), Game::GameState::GAMEOVER);
    std::vector<std::string> names;
    for (const Sound& sound : play.Sounds())
        names.push_back(sound.name);
    // The fight's two blows are heard, but its own "fightwon" gives way to "gameover".
    EXPECT_EQ(names, (std::vector<std::string>{"click", "tap", "run", "hit", "hit", "gameover"}));
}

TEST(SoundPlayTest, MutingSilencesEverythingAfterThePressAndSurvivesARestart) {
    auto store = std::make_shared<Engine::MemoryKeyValueStore>();
    {
        // The block ends the first session before the second one opens on the same store, which is
        // what makes this a restart.
        SoundPlay play(store);
        // Five frames after the tap the fighter is still running, so the mute falls before the
        // first blow. The press that mutes makes no click itself.
        play.Play("press start\ntap spot 1\nframes 5\npress sound\nwait 3\ntap spot 2\nwait 3\n");
        const std::vector<Sound> sounds = play.Sounds();
        ASSERT_EQ(sounds.size(), 3u) << "the button, the tap and the run; nothing after the press";
        EXPECT_EQ(store->GetString("SoundMuted"), "1");
        EXPECT_EQ(play.Session().Phase(), Game::GameState::WIN) << "the game went on";
    }
    // Kept for the comparison at the end, which shows that unmuting left the profile as it was.
    const auto profile = store->GetString("GameProfile");
    {
        SoundPlay play(store);
        play.Play("press start\nwait 1\n");
        EXPECT_TRUE(play.Sounds().empty()) << "still muted after the restart";
        play.Play("press sound\ntap spot 0\n");
        const std::vector<Sound> sounds = play.Sounds();
        // The tap on spot 0 must be heard too, but which sound it gives is left open.
        ASSERT_GE(sounds.size(), 2u);
        EXPECT_EQ(sounds[0].name, "click") << "the switch says sound is back";
        EXPECT_EQ(store->GetString("SoundMuted"), "0");
    }
    EXPECT_EQ(store->GetString("GameProfile"), profile) << "the switch has its own key";
}

TEST(SoundPlayTest, NothingSoundsWhileAFullScreenAdIsUpAndRaisingAllocatesNothing) {
    SoundPlay play(std::make_shared<Engine::MemoryKeyValueStore>());
    Host::SoundDirector& sound = play.Session().Sound();
    Audio::Mixer& mixer = sound.StartMixer();
    Engine::LocalAdMediationService& ads = play.Session().Ads();
    // The ad has to be loaded before it can be shown, and the 1.5 s gives the local service time
    // for that.
    ads.LoadInterstitial();
    play.Session().Wait(1.5);
    ads.ShowInterstitial();
    play.Session().Wait(0.1);
    ASSERT_TRUE(ads.IsShowingFullScreenAd());
    EXPECT_TRUE(mixer.Paused());
    // Raised straight at the director, past the game, to show that the event itself is dropped
    // while the ad is up.
    sound.Raise(Engine::SoundEvent::Hit);
    EXPECT_TRUE(play.Sounds().empty());

    ads.CloseFullScreenAd();
    // The mixer is looked at after two more frames, which gives the loop time to act on the closed
    // ad.
    play.Session().Step(2);
    EXPECT_FALSE(mixer.Paused());
    const long before = sound.StartedCount();
    // The log is a string stream that may allocate as it grows, so it is taken away before the
    // counting starts.
    sound.SetLog(nullptr);
    // Counts allocations from here on, so nothing but the loop may stand between this line and the
    // check of the count.
    const AllocationCounter::Scope scope;
    for (int i = 0; i < 10; ++i)
        sound.Raise(Engine::SoundEvent::Hit);
    EXPECT_EQ(scope.Count(), 0u);
    // Shows that the ten raises did start sounds, since raises that were dropped would also
    // allocate nothing.
    EXPECT_EQ(sound.StartedCount(), before + 10);
}

} // namespace
