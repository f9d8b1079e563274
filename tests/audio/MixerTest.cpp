// Baking recipes and mixing them: what a player hears is the baked samples, scaled and panned, a fixed
// number at a time; muting silences at once, pausing holds; mixing allocates nothing.
#include "audio/Mixer.h"
#include "audio/SoundBaker.h"
#include "audio/SoundBank.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 48000;

// A recipe of one layer at a steady pitch, as fromHz equals toHz. With attack and release at zero,
// no fade softens the edges that the tests measure.
Audio::SoundRecipe Tone(const char* name, Audio::Waveform wave, float hz, float seconds) {
    Audio::SoundRecipe recipe;
    recipe.name = name;
    Audio::SoundLayer layer;
    layer.wave = wave;
    layer.fromHz = layer.toHz = hz;
    layer.duration = seconds;
    layer.attack = 0.0f;
    layer.release = 0.0f;
    recipe.layers.push_back(layer);
    return recipe;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

// Two floats a frame, one for each side: frame n sits at out[2 * n] and out[2 * n + 1].
std::vector<float> Mix(Audio::Mixer& mixer, std::size_t frames) {
    std::vector<float> out(2 * frames);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(SoundBaker, BakesTheRecipesLengthPitchAndLoudnessTheSameEveryTime) {
    const Audio::SoundRecipe sine = Tone("a", Audio::Waveform::Sine, 1000.0f, 0.5f);
    const Audio::BakedSound baked = Audio::SoundBaker::Bake(sine, kRate);
    ASSERT_EQ(baked.samples.size(), static_cast<std::size_t>(kRate / 2));
    int crossings = 0;
    // Zero counts as not negative, so a wave that passes through an exact 0 on its way up or down
    // is still one crossing.
    for (std::size_t i = 1; i < baked.samples.size(); ++i)
        crossings += (baked.samples[i - 1] < 0.0f) != (baked.samples[i] < 0.0f) ? 1 : 0;
    EXPECT_NEAR(crossings, 1000, 4) << "two crossings a period, 500 periods";
    EXPECT_NEAR(Peak(baked.samples), 1.0f, 1e-3f);

    Audio::SoundRecipe loud = Tone("b", Audio::Waveform::Noise, 4000.0f, 0.2f);
    loud.volume = 4.0f;
    const Audio::BakedSound noise = Audio::SoundBaker::Bake(loud, kRate);
    EXPECT_LE(Peak(noise.samples), 1.0f) << "the sum is clipped";
    EXPECT_GT(Peak(noise.samples), 0.5f);
    EXPECT_EQ(noise.samples, Audio::SoundBaker::Bake(loud, kRate).samples) << "the noise is seeded";

    Audio::SoundRecipe delayed = sine;
    delayed.layers[0].delay = 0.25f;
    // 0.25 s of delay and 0.5 s of tone make 0.75 s, or 36000 samples, of which the first 12000
    // must be silent.
    const Audio::BakedSound late = Audio::SoundBaker::Bake(delayed, kRate);
    EXPECT_EQ(late.samples.size(), static_cast<std::size_t>(kRate * 3 / 4));
    EXPECT_EQ(Peak({late.samples.begin(), late.samples.begin() + kRate / 4}), 0.0f);
}

class MixerTest : public ::testing::Test {
protected:
    // Sound 0 lasts 48000 frames and sound 1 only 480.
    MixerTest()
        : bank_({Tone("long", Audio::Waveform::Square, 200.0f, 1.0f),
                 Tone("short", Audio::Waveform::Square, 200.0f, 0.01f)},
                kRate)
        , mixer_(bank_, kRate) {}

    // Declared before mixer_, which is built from it: members are initialised in the order of
    // their declaration.
    Audio::SoundBank bank_;
    Audio::Mixer mixer_;
};

TEST_F(MixerTest, APlayedSoundIsHeardOnBothSidesUntilItEnds) {
    EXPECT_FALSE(mixer_.Play(7)) << "no such sound";
    ASSERT_TRUE(mixer_.Play(1));
    const auto out = Mix(mixer_, 1000);
    EXPECT_EQ(mixer_.ActiveVoices(), 0) << "480 frames long, so over within the block";
    EXPECT_GT(std::abs(out[0]), 0.3f);
    EXPECT_GT(std::abs(out[1]), 0.3f);
    EXPECT_EQ(out[2 * 600], 0.0f);
    EXPECT_EQ(mixer_.StartedVoices(), 1u);
}

TEST_F(MixerTest, AFullMixerStealsTheVoiceThatHasPlayedLongest) {
    for (std::size_t i = 0; i < Audio::Mixer::kVoiceCount; ++i)
        ASSERT_TRUE(mixer_.Play(0));
    // Lets the queued plays become voices before the extra one arrives.
    Mix(mixer_, 64);
    ASSERT_EQ(mixer_.ActiveVoices(), static_cast<int>(Audio::Mixer::kVoiceCount));
    mixer_.Play(0);
    Mix(mixer_, 64);
    EXPECT_EQ(mixer_.ActiveVoices(), static_cast<int>(Audio::Mixer::kVoiceCount));
    // The active count alone cannot tell a steal from a refused play; the total of started voices
    // can, as it grows by one.
    EXPECT_EQ(mixer_.StartedVoices(), Audio::Mixer::kVoiceCount + 1);
}

TEST(MixerVoices, TheVoiceStolenIsTheOneStartedFirst) {
    Audio::SoundRecipe quiet = Tone("quiet", Audio::Waveform::Square, 200.0f, 1.0f);
    // Silent voices fill the remaining places, so whatever is heard comes from the loud one, and
    // silence after one more play proves that it was the voice taken.
    quiet.volume = 0.0f;
    const Audio::SoundBank bank({Tone("loud", Audio::Waveform::Square, 200.0f, 1.0f), quiet}, kRate);
    Audio::Mixer mixer(bank, kRate);
    ASSERT_TRUE(mixer.Play(0));
    // Starts the loud voice a block ahead of the others, so that it is the oldest.
    Mix(mixer, 64);
    for (std::size_t i = 1; i < Audio::Mixer::kVoiceCount; ++i)
        ASSERT_TRUE(mixer.Play(1));
    EXPECT_GT(Peak(Mix(mixer, 64)), 0.1f) << "every voice busy, the loud one among them";
    ASSERT_TRUE(mixer.Play(1));
    EXPECT_EQ(Peak(Mix(mixer, 64)), 0.0f) << "the loud voice, the oldest, gave way";
    EXPECT_EQ(mixer.ActiveVoices(), static_cast<int>(Audio::Mixer::kVoiceCount));
}

TEST_F(MixerTest, TheMixIsClampedToFullScale) {
    ASSERT_TRUE(mixer_.Play(0));
    const float one = Peak(Mix(mixer_, 256));
    // One voice must lie strictly between silence and full scale; if it reached 1 alone, the check
    // below would say nothing about the sum.
    ASSERT_GT(one, 0.0f);
    ASSERT_LT(one, 1.0f);
    for (std::size_t i = 0; i < Audio::Mixer::kVoiceCount; ++i)
        ASSERT_TRUE(mixer_.Play(0));
    EXPECT_EQ(Peak(Mix(mixer_, 256)), 1.0f) << "32 voices sum far past full scale";
}

TEST_F(MixerTest, RepeatsVaryInPitchAndVolumeWithinTheRecipesBounds) {
    Audio::SoundRecipe varied = Tone("v", Audio::Waveform::Sine, 500.0f, 0.1f);
    varied.pitchVariation = 0.2f;
    varied.volumeVariation = 0.5f;
    const Audio::SoundBank bank({varied}, kRate);
    Audio::Mixer mixer(bank, kRate);
    std::vector<std::vector<float>> plays;
    for (int i = 0; i < 3; ++i) {
        mixer.Play(0);
        // 0.1 s is 4800 frames at the recipe's pitch, so 8000 frames hold even a play slowed to
        // 0.6 of it, and no tail runs into the next block.
        plays.push_back(Mix(mixer, 8000)); // longer than the slowest play
        EXPECT_LE(Peak(plays.back()), 1.5f);
        EXPECT_GT(Peak(plays.back()), 0.2f);
    }
    EXPECT_NE(plays[0], plays[1]);
    EXPECT_NE(plays[1], plays[2]);
}

TEST_F(MixerTest, MutingSilencesAtOnceAndPausingHoldsTheVoices) {
    mixer_.Play(0);
    Mix(mixer_, 256);
    mixer_.SetPaused(true);
    EXPECT_EQ(Peak(Mix(mixer_, 256)), 0.0f);
    EXPECT_EQ(mixer_.ActiveVoices(), 1) << "held, not dropped";
    mixer_.SetPaused(false);
    EXPECT_GT(Peak(Mix(mixer_, 256)), 0.3f);

    mixer_.SetMuted(true);
    EXPECT_EQ(Peak(Mix(mixer_, 256)), 0.0f);
    EXPECT_EQ(mixer_.ActiveVoices(), 0);
    mixer_.Play(0);
    // This block is mixed while still muted, so the play must be gone before the sound is turned
    // on again.
    EXPECT_EQ(Peak(Mix(mixer_, 256)), 0.0f) << "plays while muted are dropped";
    mixer_.SetMuted(false);
    EXPECT_EQ(Peak(Mix(mixer_, 256)), 0.0f) << "and do not come back";
}

TEST_F(MixerTest, MixingAllocatesNothingAndAFullRingRefusesPlays) {
    std::vector<float> out(2 * 512);
    std::size_t accepted = 0;
    // No block is mixed here, so nothing empties the ring.
    while (mixer_.Play(0))
        ++accepted;
    EXPECT_EQ(accepted, Audio::Mixer::kQueueCapacity);
    // Counting starts after the output buffer is made, and the loop calls the mixer directly, as
    // the helper above allocates a vector for each block.
    const AllocationCounter::Scope scope;
    for (int block = 0; block < 100; ++block) {
        mixer_.Play(block % 2);
        mixer_.Mix(out.data(), 512);
    }
    EXPECT_EQ(scope.Count(), 0u);
}

} // namespace
