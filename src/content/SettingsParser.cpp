/*
 * Turns JSON settings into player, ads and game settings records. Each record has a Read function
 * that works on a parsed document, and a Text and a File entry point that parse the input, run
 * that function and wrap its record and the reader's findings in a LoadResult. The player and ads
 * readers carry on after a bad value so that several faults show up in one pass, then give up the
 * record if the error count has grown. Their keys are optional: one that is absent leaves the
 * record's default in place.
 */
#include "content/SettingsParser.h"

#include <limits>

namespace Content {

namespace {

using Json = JsonReader::Json;
using Presence = JsonReader::Presence;

// Zero is accepted. The target is overwritten even by a negative value, which does no harm because
// the callers compare error counts at the end and then discard the whole record.
void ReadNonNegative(const Json& document, std::string_view key, float& target, JsonReader& reader,
                     const char* what) {
    if (const auto value = reader.ReadFloat(document, "", key, Presence::Optional)) {
        target = *value;
        if (*value < 0.0f) {
            reader.Error(std::string(key),
                         std::string(what) + " must not be negative, found " + Json(*value).Dump());
        }
    }
}

// T appears only in the return type and must be written out by the caller, while ReadFn is
// deduced. If the text does not parse, read is not called and the result carries just the reader's
// findings.
template <typename T, typename ReadFn>
LoadResult<T> ParseText(std::string_view text, const std::string& fileName, ReadFn read) {
    JsonReader reader(fileName);
    std::unique_ptr<T> record;
    if (const auto document = reader.Parse(text)) {
        record = read(*document, reader);
    }
    return LoadResult<T>::From(std::move(record), reader.TakeFaults());
}

// Differs from ParseText in its source and in its fallback: with no fileName given, messages use
// the path with forward slashes.
template <typename T, typename ReadFn>
LoadResult<T> ParseFile(const std::filesystem::path& path, const std::string& fileName, ReadFn read) {
    JsonReader reader(fileName.empty() ? path.generic_string() : fileName);
    std::unique_ptr<T> record;
    if (const auto document = reader.ParseFile(path)) {
        record = read(*document, reader);
    }
    return LoadResult<T>::From(std::move(record), reader.TakeFaults());
}

} // namespace

std::unique_ptr<GameData::PlayerSettings> ReadPlayerSettings(const Json& document, JsonReader& reader) {
    // The reader may arrive with errors from earlier work, so only the growth counts. With 2
    // errors on entry and still 2 at the end, the settings are returned.
    const std::size_t errorsBefore = reader.ErrorCount();
    if (!reader.ExpectObject(document, "",
                             {"transitionDuration", "rotationDuration", "attackTypes", "attackDuration",
                              "fightDistance", "minScale", "maxScale", "scalingDuration"})) {
        return nullptr;
    }
    // Plain values are gathered first, and the PlayerSettings object is built from them only after
    // every check has passed.
    GameData::PlayerSettings::Values values;
    ReadNonNegative(document, "transitionDuration", values.transitionDuration, reader, "a duration");
    ReadNonNegative(document, "rotationDuration", values.rotationDuration, reader, "a duration");
    if (const auto attackTypes = reader.ReadInt(document, "", "attackTypes", Presence::Optional)) {
        values.attackTypes = *attackTypes;
        if (*attackTypes < 1) {
            reader.Error("attackTypes",
                         "there must be at least 1 attack animation, found " + std::to_string(*attackTypes));
        }
    }
    ReadNonNegative(document, "attackDuration", values.attackDuration, reader, "a duration");
    ReadNonNegative(document, "fightDistance", values.fightDistance, reader, "a distance");
    // Stays true when a scale was read or its key is absent, and turns false when a key is present
    // but gave no number. In that case the comparison below would set a default against the other
    // scale and could report a second, misleading fault.
    bool scalesRead = true;
    if (const auto minScale = reader.ReadFloat(document, "", "minScale", Presence::Optional)) {
        values.minScale = *minScale;
    } else {
        // Nothing was read: if the key is absent the default stands and may be compared, otherwise
        // the value was unusable.
        scalesRead = scalesRead && document.Find("minScale") == nullptr;
    }
    if (const auto maxScale = reader.ReadFloat(document, "", "maxScale", Presence::Optional)) {
        values.maxScale = *maxScale;
    } else {
        scalesRead = scalesRead && document.Find("maxScale") == nullptr;
    }
    // Equal scales are allowed. One side may be a default, so a file that sets only maxScale can
    // still fail here if its value lies below the default minScale.
    if (scalesRead && values.minScale > values.maxScale) {
        // Points at a key the file really contains: minScale if it is written there, otherwise
        // maxScale, which must then be the one that clashes with the default.
        reader.Error(document.Find("minScale") != nullptr ? "minScale" : "maxScale",
                     "minScale " + Json(values.minScale).Dump() + " is greater than maxScale " +
                         Json(values.maxScale).Dump());
    }
    ReadNonNegative(document, "scalingDuration", values.scalingDuration, reader, "a duration");
    if (reader.ErrorCount() != errorsBefore) {
        return nullptr;
    }
    return std::make_unique<GameData::PlayerSettings>(values);
}

// Follows the same scheme as ReadPlayerSettings but fills the record directly, which is dropped on
// return if an error was added.
std::unique_ptr<GameData::AdsSettings> ReadAdsSettings(const Json& document, JsonReader& reader) {
    using GameData::InterstitialAdsStrategy;
    const std::size_t errorsBefore = reader.ErrorCount();
    if (!reader.ExpectObject(document, "",
                             {"showBannerAtStart", "interstitialAdsStrategy",
                              "interstitialFirstDisplayLevelIndex", "interstitialDisplayCooldown",
                              "levelsWithInterstitialFrequency", "freezeTimeDuringAd",
                              "mediationAppKeyAndroid", "mediationAppKeyIOS"})) {
        return nullptr;
    }
    auto settings = std::make_unique<GameData::AdsSettings>();
    if (const auto value = reader.ReadBool(document, "", "showBannerAtStart", Presence::Optional)) {
        settings->showBannerAtStart = *value;
    }
    // Maps the text in the file to the enum value. A new strategy cannot be chosen from a file
    // until it is listed here.
    if (const auto value = reader.ReadEnum<InterstitialAdsStrategy>(
            document, "", "interstitialAdsStrategy",
            {{"Manually", InterstitialAdsStrategy::Manually},
             {"Customizable", InterstitialAdsStrategy::Customizable}},
            Presence::Optional)) {
        settings->interstitialAdsStrategy = *value;
    }
    if (const auto value =
            reader.ReadInt(document, "", "interstitialFirstDisplayLevelIndex", Presence::Optional)) {
        settings->interstitialFirstDisplayLevelIndex = *value;
        // The strategy compares against this value minus 1, and a level index is never negative.
        if (*value < 0) {
            reader.Error("interstitialFirstDisplayLevelIndex",
                         "a level index must not be negative, found " + std::to_string(*value));
        }
    }
    ReadNonNegative(document, "interstitialDisplayCooldown", settings->interstitialDisplayCooldown, reader,
                    "a cooldown");
    if (const auto value =
            reader.ReadInt(document, "", "levelsWithInterstitialFrequency", Presence::Optional)) {
        settings->levelsWithInterstitialFrequency = *value;
        // A note and not an error, so a file with 0 here still loads and the value is kept as
        // written.
        if (*value < 1) {
            reader.Note(
                "levelsWithInterstitialFrequency",
                std::to_string(*value) +
                    " has no defined meaning: interstitials are shown at level indices that are multiples "
                    "of this value, which is expected to be 1 or more");
        }
    }
    if (const auto value = reader.ReadBool(document, "", "freezeTimeDuringAd", Presence::Optional)) {
        settings->freezeTimeDuringAd = *value;
    }
    // Not const, unlike the values above, so that the string can be moved into the record instead
    // of copied.
    if (auto value = reader.ReadString(document, "", "mediationAppKeyAndroid", Presence::Optional)) {
        settings->mediationAppKeyAndroid = std::move(*value);
    }
    if (auto value = reader.ReadString(document, "", "mediationAppKeyIOS", Presence::Optional)) {
        settings->mediationAppKeyIOS = std::move(*value);
    }
    // Only errors are compared, so the note on the frequency does not cost the caller the record.
    if (reader.ErrorCount() != errorsBefore) {
        return nullptr;
    }
    return settings;
}

// These settings have no keys, so the only accepted document is an empty object. The size test
// withholds the record from an object with members whatever ExpectObject returns for it.
std::unique_ptr<GameData::GameSettings> ReadGameSettings(const Json& document, JsonReader& reader) {
    if (!reader.ExpectObject(document, "", {}) || document.Size() != 0) {
        return nullptr;
    }
    return std::make_unique<GameData::GameSettings>();
}

// The text forms pass fileName on unchanged, as there is no path to fall back on for messages.
LoadResult<GameData::PlayerSettings> ParsePlayerSettingsText(std::string_view text,
                                                             const std::string& fileName) {
    return ParseText<GameData::PlayerSettings>(text, fileName, ReadPlayerSettings);
}
// LoadPack's settings reader takes the address of the file forms, so the three must keep the same
// parameter list and differ only in the record type.
LoadResult<GameData::PlayerSettings> ParsePlayerSettingsFile(const std::filesystem::path& path,
                                                             const std::string& fileName) {
    return ParseFile<GameData::PlayerSettings>(path, fileName, ReadPlayerSettings);
}
LoadResult<GameData::AdsSettings> ParseAdsSettingsText(std::string_view text, const std::string& fileName) {
    return ParseText<GameData::AdsSettings>(text, fileName, ReadAdsSettings);
}
LoadResult<GameData::AdsSettings> ParseAdsSettingsFile(const std::filesystem::path& path,
                                                       const std::string& fileName) {
    return ParseFile<GameData::AdsSettings>(path, fileName, ReadAdsSettings);
}
LoadResult<GameData::GameSettings> ParseGameSettingsText(std::string_view text, const std::string& fileName) {
    return ParseText<GameData::GameSettings>(text, fileName, ReadGameSettings);
}
// An empty file is not the same as an empty object: the text still has to parse before
// ReadGameSettings is called, so the smallest valid file is {}.
LoadResult<GameData::GameSettings> ParseGameSettingsFile(const std::filesystem::path& path,
                                                         const std::string& fileName) {
    return ParseFile<GameData::GameSettings>(path, fileName, ReadGameSettings);
}

} // namespace Content
