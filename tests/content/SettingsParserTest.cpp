/*
 * Feeds short JSON texts straight to the three settings parsers and checks the values, faults and
 * notes that come back. Valid texts show that a missing field keeps its default. Broken ones stand
 * in a table, where a small helper ties each text to its parser and hides the parser's result
 * type, and each must give exactly one fault with its place and message. The other tests cover
 * several faults in one text, the line and column of a syntax error, and a value that loads but
 * leaves a note.
 */
#include "content/SettingsParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A template because each parser returns a LoadResult of its own settings type.
template <typename T>
std::string AllFaults(const Content::LoadResult<T>& result) {
    std::string text;
    for (const auto& fault : result.faults) {
        text += fault.ToString() + "\n";
    }
    return text;
}

TEST(SettingsParser, MissingFieldsKeepTheDefaults) {
    // 5 differs from the default of 3, so the check proves the value was read; the durations left
    // out must come back as their defaults.
    const auto player = Content::ParsePlayerSettingsText(R"({"attackTypes": 5})", "player.json");
    ASSERT_TRUE(player.Ok()) << AllFaults(player);
    EXPECT_EQ(player.value->AttackTypes(), 5);
    EXPECT_FLOAT_EQ(player.value->TransitionDuration(), 1.0f);
    EXPECT_FLOAT_EQ(player.value->RotationDuration(), 0.2f);
    EXPECT_FLOAT_EQ(player.value->ScalingDuration(), 0.5f);

    // Mixes three given fields with missing ones: the given ones must replace their defaults
    // without disturbing the rest.
    const auto ads = Content::ParseAdsSettingsText(R"({"interstitialAdsStrategy": "Customizable",
        "interstitialDisplayCooldown": 12.5, "mediationAppKeyIOS": "ios-key"})",
                                                   "ads.json");
    ASSERT_TRUE(ads.Ok()) << AllFaults(ads);
    EXPECT_EQ(ads.value->interstitialAdsStrategy, GameData::InterstitialAdsStrategy::Customizable);
    EXPECT_FLOAT_EQ(ads.value->interstitialDisplayCooldown, 12.5f);
    EXPECT_EQ(ads.value->mediationAppKeyIOS, "ios-key");
    EXPECT_FALSE(ads.value->showBannerAtStart);
    EXPECT_TRUE(ads.value->freezeTimeDuringAd);
    EXPECT_EQ(ads.value->levelsWithInterstitialFrequency, 1);
    EXPECT_TRUE(ads.value->mediationAppKeyAndroid.empty());

    // An empty object is the valid form of the game settings; the table below shows that a key in
    // it is refused.
    EXPECT_TRUE(Content::ParseGameSettingsText("{}", "game.json").Ok());
}

// The place is compared whole, the message only by a piece, so its wording may grow around that
// piece.
struct BrokenCase {
    const char* name;
    std::function<std::vector<Content::Fault>()> parse;
    const char* place;
    const char* message;
};

// T is deduced from the parser's signature, and the returned closure has the same type for every
// parser, which lets one table hold them all. The closure keeps the pointer to the text, not a
// copy, so the text must outlive it, as string literals do.
template <typename T>
std::function<std::vector<Content::Fault>()>
Faults(Content::LoadResult<T> (*parse)(std::string_view, const std::string&), const char* text) {
    return [parse, text] {
        const auto result = parse(text, "settings.json");
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_FALSE(result.Ok());
        return result.faults;
    };
}

// Function pointers under short names for the table; Faults can still deduce the settings type
// from them.
const auto Player = Content::ParsePlayerSettingsText;
const auto Ads = Content::ParseAdsSettingsText;
const auto Game = Content::ParseGameSettingsText;

TEST(SettingsParser, RefusesEachBrokenInputNamingThePlace) {
    // Two rows depend on more than their text. The minScale of 4 is refused against the default
    // maxScale of 3, which the text does not mention. 1e40 is a valid JSON number and fits a
    // double, but lies beyond the largest float, about 3.4e38.
    const BrokenCase cases[] = {
        {"unknown key", Faults(Player, R"({"transitionDurations": 1})"), "transitionDurations",
         "unknown key"},
        {"wrong type", Faults(Player, R"({"attackTypes": "3"})"), "attackTypes", "expected an integer"},
        {"fraction for an integer", Faults(Player, R"({"attackTypes": 2.5})"), "attackTypes",
         "expected an integer"},
        {"no attack animation", Faults(Player, R"({"attackTypes": 0})"), "attackTypes", "at least 1"},
        {"negative duration", Faults(Player, R"({"scalingDuration": -0.5})"), "scalingDuration",
         "must not be negative"},
        {"negative distance", Faults(Player, R"({"fightDistance": -1})"), "fightDistance",
         "must not be negative"},
        {"scales crossed", Faults(Player, R"({"minScale": 4})"), "minScale", "greater than maxScale"},
        {"non-finite number", Faults(Player, R"({"rotationDuration": 1e40})"), "rotationDuration",
         "expected a finite number"},
        {"not an object", Faults(Player, R"([])"), "(top level)", "expected an object"},
        {"strategy by number", Faults(Ads, R"({"interstitialAdsStrategy": 1})"), "interstitialAdsStrategy",
         R"(expected one of "Manually", "Customizable", found the number 1)"},
        {"unknown strategy", Faults(Ads, R"({"interstitialAdsStrategy": "Often"})"),
         "interstitialAdsStrategy", "found the string \"Often\""},
        {"boolean as string", Faults(Ads, R"({"showBannerAtStart": "true"})"), "showBannerAtStart",
         "expected true or false"},
        {"negative level index", Faults(Ads, R"({"interstitialFirstDisplayLevelIndex": -1})"),
         "interstitialFirstDisplayLevelIndex", "must not be negative"},
        {"negative cooldown", Faults(Ads, R"({"interstitialDisplayCooldown": -30})"),
         "interstitialDisplayCooldown", "must not be negative"},
        {"app key as number", Faults(Ads, R"({"mediationAppKeyAndroid": 5})"), "mediationAppKeyAndroid",
         "expected a string"},
        {"game settings take no keys", Faults(Game, R"({"speed": 2})"), "speed", "this object takes no keys"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Content::Fault> faults = c.parse();
        // Guards faults[0] below and shows that one mistake does not raise follow-up faults. Being
        // an ASSERT, it also ends the loop, so later rows do not run after a failure here.
        ASSERT_EQ(faults.size(), 1U);
        EXPECT_EQ(faults[0].file, "settings.json");
        EXPECT_EQ(faults[0].place, c.place);
        EXPECT_NE(faults[0].message.find(c.message), std::string::npos) << faults[0].ToString();
    }
}

TEST(SettingsParser, ReportsEveryFaultAndSyntaxErrorsByLine) {
    const auto many = Content::ParsePlayerSettingsText(
        R"({"transitionDuration": -1, "attackTypes": 0, "minScale": true, "extra": 1})", "player.json");
    EXPECT_FALSE(many.Ok());
    // One fault each for the negative duration, the zero attack types, the boolean scale and the
    // unknown key.
    EXPECT_EQ(many.faults.size(), 4U) << AllFaults(many);

    const auto syntax = Content::ParseAdsSettingsText("{\n  \"showBannerAtStart\": tru\n}", "ads.json");
    ASSERT_EQ(syntax.faults.size(), 1U);
    // The parser stops on the line break after "tru": the fault points at the end of line 2.
    EXPECT_EQ(syntax.faults[0].ToString().rfind("ads.json:2:27: syntax error", 0), 0U)
        << syntax.faults[0].ToString();
}

TEST(SettingsParser, FrequencyBelowOneLoadsWithANote) {
    const auto ads = Content::ParseAdsSettingsText(R"({"levelsWithInterstitialFrequency": 0})", "ads.json");
    ASSERT_TRUE(ads.Ok());
    // The 0 is kept as given, not raised to the default of 1; the result still counts as Ok and
    // the remark goes into notes instead of faults.
    EXPECT_EQ(ads.value->levelsWithInterstitialFrequency, 0);
    ASSERT_EQ(ads.notes.size(), 1U);
    EXPECT_EQ(ads.notes[0].place, "levelsWithInterstitialFrequency");
    // rfind with position 0 matches only at the start of the text, so this tests for a prefix.
    EXPECT_EQ(ads.notes[0].ToString().rfind("ads.json: levelsWithInterstitialFrequency: note: ", 0), 0U);
}

} // namespace
