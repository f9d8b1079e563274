/*
 * Turns a pack folder into one ContentProvider. PackReader::Load parses the catalogue, and
 * ReadCatalogue walks its keys: each named file goes through ResolvePackPath, is read by its own
 * reader or parser, and its result lands in parts_. A fault does not stop the walk, so one load
 * can report trouble in several files. What is wrong with the catalogue's own text gathers in
 * catalogue_, what is wrong inside the other files gathers in fileFaults_, and Load joins the two.
 * The provider is built from parts_ only when the joined list holds no error; notes alone do not
 * prevent it.
 */
#include "content/PackLoader.h"

#include "content/LevelFile.h"
#include "content/LevelParser.h"
#include "content/SettingsParser.h"
#include "content/SoundParser.h"
#include "content/TemplateParser.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <array>
#include <string_view>

namespace Content {

namespace fs = std::filesystem;
using Json = JsonReader::Json;

namespace {

constexpr std::string_view kCatalogue = "content.json";

// What the game finds on a template's root object, or below it, when it makes a copy.
struct TemplateContract {
    // Looked up in the catalogue or in its ui group, and also used to name the place when the
    // entry itself is at fault.
    std::string_view key;
    std::string_view rootComponent;  // empty: any object will do
    std::string_view componentBelow; // a component the game looks for in the root or its children
};

// The order matters: ReadCatalogue pairs entry i with slot i of its views array, so index 3 must
// be locationSpotView in both. An empty component name skips that check in ReadNamedTemplate.
constexpr std::array<TemplateContract, 9> kViewTemplates{{
    {"cameraView", "CameraView", "Camera"},
    {"playerView", "PlayerView", "HpInfoView"},
    {"enemyView", "EnemyView", "HpInfoView"},
    {"locationSpotView", "LocationSpotView", ""},
    {"locationRoadView", "LocationRoadView", ""},
    {"locationArrows", "", ""},
    {"locationCrosses", "", ""},
    {"fightKickFx", "", ""},
    {"fightBloodFx", "", ""},
}};

// Paired by index with the screens array in ReadScreens, so the two must keep the same order and
// length.
constexpr std::array<TemplateContract, 4> kScreenTemplates{{
    {"startScreenUIView", "StartScreenUIView", ""},
    {"levelInfoScreenUIView", "LevelInfoScreenUIView", ""},
    {"winScreenUIView", "WinScreenUIView", ""},
    {"gameOverScreenUIView", "GameOverScreenUIView", ""},
}};

// Kept out of kScreenTemplates because the entries there are read unconditionally, while this one
// is read only when the ui group has the key.
constexpr TemplateContract kSoundButtonTemplate{"soundButtonUIView", "SoundButtonUIView", ""};

// Looks at the object's own components only and compares the exact type name; HasComponentBelow
// adds the children.
bool HasComponent(const Engine::GameObject& object, std::string_view type) {
    for (const auto& component : object.Components())
        if (component->TypeName() == type)
            return true;
    return false;
}

// Depth first, starting with the object itself, so a component on the root satisfies a
// componentBelow contract too. The search ends at the first match.
bool HasComponentBelow(const Engine::GameObject& object, std::string_view type) {
    if (HasComponent(object, type))
        return true;
    for (const Engine::Transform* child : object.GetTransform().Children())
        if (HasComponentBelow(child->Owner(), type))
            return true;
    return false;
}

// A new collider type has to be added here, or location spots that use it are refused by
// CheckSpotCollider.
bool IsCollider(std::string_view type) {
    return type == "BoxCollider" || type == "SphereCollider";
}

class PackReader {
public:
    // catalogue_ is built from folder_, not from the folder parameter, which has been moved from
    // by then. This relies on folder_ being declared before catalogue_, since members are
    // initialised in declaration order.
    PackReader(fs::path folder, const PackOptions& options)
        : folder_(std::move(folder))
        , options_(options)
        , catalogue_(FileName(folder_ / kCatalogue)) {}

    // Meant to run once per reader: it moves the collected faults and parts_ out.
    LoadResult<GameData::ContentProvider> Load() {
        std::vector<Fault> faults;
        auto document = catalogue_.ParseFile(folder_ / kCatalogue);
        // These are the keys a catalogue may hold. A new one has to be added both here and in
        // ReadCatalogue, which does the actual reading.
        if (document && catalogue_.ExpectObject(*document, "",
                                                {"cameraView", "playerView", "enemyView", "locationSpotView",
                                                 "locationRoadView", "locationArrows", "locationCrosses",
                                                 "fightKickFx", "fightBloodFx", "levels", "levelsBioms",
                                                 "levelsTutorials", "settings", "ui", "sounds"}))
            ReadCatalogue(*document);
        // The catalogue's faults come first and those of the files follow in reading order, so a
        // report starts with content.json.
        for (auto& fault : catalogue_.TakeFaults())
            faults.push_back(std::move(fault));
        for (auto& fault : fileFaults_)
            faults.push_back(std::move(fault));
        // Tested before the provider is made, because after an error parts_ may hold null
        // templates or lack levels. From would drop the record anyway, but only after it had been
        // constructed from such parts.
        const bool clean =
            std::none_of(faults.begin(), faults.end(), [](const Fault& f) { return f.IsError(); });
        std::unique_ptr<GameData::ContentProvider> provider;
        if (clean)
            provider = std::make_unique<GameData::ContentProvider>(std::move(parts_));
        return LoadResult<GameData::ContentProvider>::From(std::move(provider), std::move(faults));
    }

private:
    // Purely lexical, without touching the disk: "pack/./a.json" and "pack/x/../a.json" both
    // become "pack/a.json", so a file has one spelling in messages.
    std::string FileName(const fs::path& path) const { return path.lexically_normal().string(); }

    void ReadCatalogue(const Json& catalogue) {
        // Must exist before the first template is read, since ReadTemplateFile dereferences it.
        // All templates of the pack are read into this one scene.
        parts_.templates = std::make_unique<Engine::Scene>(false);
        // Slots for kViewTemplates in the same order. The loop below runs to the size of that
        // table, so an entry added there without a slot here would index past the end of this
        // array.
        Template* views[] = {&parts_.cameraView,       &parts_.playerView,       &parts_.enemyView,
                             &parts_.locationSpotView, &parts_.locationRoadView, &parts_.locationArrows,
                             &parts_.locationCrosses,  &parts_.fightKickFx,      &parts_.fightBloodFx};
        for (std::size_t i = 0; i < kViewTemplates.size(); ++i)
            *views[i] = ReadNamedTemplate(catalogue, "", kViewTemplates[i]);
        // Has to follow the loop above, which fills both parts_.locationSpotView and spotFile_.
        if (const Json* spot = catalogue.Find("locationSpotView"))
            CheckSpotCollider(*spot);
        ReadLevels(catalogue);
        // The last argument says whether an empty list is a fault: a pack needs at least one biom
        // but may have no tutorials.
        ReadTemplateList(catalogue, "levelsBioms", parts_.levelsBioms, true);
        ReadTemplateList(catalogue, "levelsTutorials", parts_.levelsTutorials, false);
        ReadSettings(catalogue);
        ReadScreens(catalogue);
        // Without the key parts_.sounds stays null.
        if (const Json* sounds = catalogue.Find("sounds"))
            ReadSounds(*sounds);
    }

    using Template = GameData::ContentProvider::Template;

    // Gives null when the name, the path or the file cannot be read. A template that reads well
    // but breaks its contract is still returned, with the breach recorded as a fault.
    Template ReadNamedTemplate(const Json& object, const std::string& path,
                               const TemplateContract& contract) {
        const auto named = catalogue_.ReadString(object, path, contract.key);
        if (!named)
            return nullptr;
        const std::string place = JsonReader::Key(path, contract.key);
        const Engine::GameObject* root = ReadTemplateFile(*named, place);
        if (!root)
            return nullptr;
        // Comes out the same as the name ReadTemplateFile gives its reader, so contract faults and
        // reading faults of one template appear under one file name.
        const std::string file = FileName(folder_ / *named);
        if (!contract.rootComponent.empty() && !HasComponent(*root, contract.rootComponent))
            fileFaults_.push_back(
                Fault{file, "",
                      "the root object must carry a " + std::string(contract.rootComponent) + " component"});
        // Not an alternative to the check above: both run, so a template lacking both components
        // gets both faults in one load.
        if (!contract.componentBelow.empty() && !HasComponentBelow(*root, contract.componentBelow))
            fileFaults_.push_back(Fault{file, "",
                                        "the template must hold a " + std::string(contract.componentBelow) +
                                            " component on its root or below it"});
        return root;
    }

    // Only the root's own components count; a collider on a child object does not satisfy this.
    // When the template could not be read there is nothing to check, and that failure has its own
    // fault already.
    void CheckSpotCollider(const Json&) {
        const Engine::GameObject* spot = parts_.locationSpotView;
        if (!spot)
            return;
        for (const auto& component : spot->Components())
            if (IsCollider(component->TypeName()))
                return;
        fileFaults_.push_back(Fault{spotFile_, "",
                                    "the root object must carry a collider (BoxCollider or "
                                    "SphereCollider) to receive taps"});
    }

    // Two readers take part: a bad name is reported to catalogue_ at place, while trouble inside
    // the file goes to a reader of its own that carries the file's name.
    const Engine::GameObject* ReadTemplateFile(const std::string& named, const std::string& place) {
        auto path = ResolvePackPath(folder_, named, catalogue_, place);
        if (!path)
            return nullptr;
        JsonReader reader(FileName(*path));
        // Remembered for CheckSpotCollider, which runs later and no longer knows the path. The
        // comparison works because a top-level template's place is just its key.
        if (place == "locationSpotView")
            spotFile_ = reader.File();
        const Engine::GameObject* root = nullptr;
        if (auto document = reader.ParseFile(*path))
            root = ReadTemplate(*document, reader, *parts_.templates);
        // Outside the if, so that the fault of a file that failed to parse is kept as well.
        Collect(reader);
        return root;
    }

    // Only templates that were read are appended, so after a failed entry the positions in out no
    // longer match those in the catalogue. Reading goes on past such an entry to report the later
    // ones too.
    void ReadTemplateList(const Json& catalogue, std::string_view key, std::vector<Template>& out,
                          bool needsOne) {
        const Json* list = catalogue_.ReadArray(catalogue, "", key);
        if (!list)
            return;
        const std::string place = JsonReader::Key("", key);
        if (needsOne && list->Size() == 0)
            catalogue_.Error(place, "needs at least one entry");
        for (std::size_t i = 0; i < list->Size(); ++i) {
            const std::string itemPlace = JsonReader::Index(place, i);
            if (auto named = catalogue_.AsString((*list)[i], itemPlace))
                if (const Engine::GameObject* root = ReadTemplateFile(*named, itemPlace))
                    out.push_back(root);
        }
    }

    // Level overrides replace the pack's list entirely: the pack's own level files are then
    // neither opened nor checked. The "levels" array is still looked up first, before the
    // overrides are considered.
    void ReadLevels(const Json& catalogue) {
        const Json* list = catalogue_.ReadArray(catalogue, "", "levels");
        if (!options_.levelOverrides.empty()) {
            // Overrides are parsed in full right away, even when levelsWhenPlayed is set. No file
            // name is passed, so messages show the path as it was given.
            for (const fs::path& file : options_.levelOverrides)
                AddLevel(ParseLevelFile(file));
            return;
        }
        if (!list)
            return;
        if (list->Size() == 0)
            catalogue_.Error("levels", "needs at least one level");
        for (std::size_t i = 0; i < list->Size(); ++i) {
            const std::string place = JsonReader::Index("levels", i);
            auto named = catalogue_.AsString((*list)[i], place);
            if (!named)
                continue;
            // Either the file is only checked now and kept as a source to read later, or it is
            // parsed now into a finished level. A path that does not resolve adds nothing, and the
            // loop moves on.
            if (auto path = ResolvePackPath(folder_, *named, catalogue_, place))
                options_.levelsWhenPlayed ? AddLevelFile(*path)
                                          : AddLevel(ParseLevelFile(*path, FileName(*path)));
        }
    }

    // Faults and notes go into the same list; LoadResult::From separates them again at the end of
    // Load. The level is added only if the parser handed one out.
    void AddLevel(LoadResult<GameData::LevelInfo> result) {
        for (auto& fault : result.faults)
            fileFaults_.push_back(std::move(fault));
        for (auto& note : result.notes)
            fileFaults_.push_back(std::move(note));
        if (result.value)
            parts_.levels.push_back(std::move(result.value));
    }

    // Check receives fileFaults_ itself to report into. These files end up in parts_.levelSources,
    // whereas levels parsed at loading go to parts_.levels.
    void AddLevelFile(const fs::path& path) {
        auto file = std::make_unique<LevelFile>(path, FileName(path));
        if (file->Check(fileFaults_))
            parts_.levelSources.push_back(std::move(file));
    }

    // The shared path for settings files: T selects the record and parse is the matching file
    // parser. A call through a function pointer has no default arguments, so the file name is
    // always passed explicitly.
    template <class T>
    std::unique_ptr<T> ReadSettingsFile(const Json& settings, std::string_view key,
                                        LoadResult<T> (*parse)(const fs::path&, const std::string&)) {
        const auto named = catalogue_.ReadString(settings, "settings", key);
        if (!named)
            return nullptr;
        auto path = ResolvePackPath(folder_, *named, catalogue_, JsonReader::Key("settings", key));
        if (!path)
            return nullptr;
        LoadResult<T> result = parse(*path, FileName(*path));
        for (auto& fault : result.faults)
            fileFaults_.push_back(std::move(fault));
        for (auto& note : result.notes)
            fileFaults_.push_back(std::move(note));
        // The move is required: a member of a local is not moved implicitly on return, and a
        // unique_ptr cannot be copied.
        return std::move(result.value);
    }

    void ReadSettings(const Json& catalogue) {
        const Json* settings = catalogue_.Find(catalogue, "", "settings", JsonReader::Presence::Required);
        if (!settings ||
            !catalogue_.ExpectObject(*settings, "settings",
                                     {"gameSettings", "playerSettings", "adsSettings", "servicesSettings"}))
            return;
        parts_.gameSettings =
            ReadSettingsFile<GameData::GameSettings>(*settings, "gameSettings", &ParseGameSettingsFile);
        parts_.playerSettings =
            ReadSettingsFile<GameData::PlayerSettings>(*settings, "playerSettings", &ParsePlayerSettingsFile);
        parts_.adsSettings =
            ReadSettingsFile<GameData::AdsSettings>(*settings, "adsSettings", &ParseAdsSettingsFile);
        // Asked for first, so that a pack without this key leaves parts_.servicesSettings null and
        // gets no fault for it.
        if (settings->Find("servicesSettings") != nullptr)
            parts_.servicesSettings = ReadServicesSettings(*settings);
    }

    // {"attributionApiKey": "..."}: optional beside the three settings of the catalogue.
    std::unique_ptr<GameData::ServicesSettings> ReadServicesSettings(const Json& settings) {
        const auto named = catalogue_.ReadString(settings, "settings", "servicesSettings");
        if (!named)
            return nullptr;
        auto path = ResolvePackPath(folder_, *named, catalogue_, "settings.servicesSettings");
        if (!path)
            return nullptr;
        JsonReader reader(FileName(*path));
        // Made before the file is parsed, so the caller gets a record even when parsing fails or
        // the key is absent. A non-null result therefore does not mean the file was good; the
        // faults collected below tell that.
        auto result = std::make_unique<GameData::ServicesSettings>();
        if (auto document = reader.ParseFile(*path))
            if (reader.ExpectObject(*document, "", {"attributionApiKey"}))
                if (auto key =
                        reader.ReadString(*document, "", "attributionApiKey", JsonReader::Presence::Optional))
                    result->attributionApiKey = *key;
        Collect(reader);
        return result;
    }

    void ReadScreens(const Json& catalogue) {
        const Json* ui = catalogue_.Find(catalogue, "", "ui", JsonReader::Presence::Required);
        if (!ui || !catalogue_.ExpectObject(*ui, "ui",
                                            {"startScreenUIView", "levelInfoScreenUIView", "winScreenUIView",
                                             "gameOverScreenUIView", "soundButtonUIView"}))
            return;
        // Slots for kScreenTemplates, in the same order.
        Template* screens[] = {&parts_.startScreenUIView, &parts_.levelInfoScreenUIView,
                               &parts_.winScreenUIView, &parts_.gameOverScreenUIView};
        for (std::size_t i = 0; i < kScreenTemplates.size(); ++i)
            *screens[i] = ReadNamedTemplate(*ui, "ui", kScreenTemplates[i]);
        if (ui->Find("soundButtonUIView") != nullptr)
            parts_.soundButtonUIView = ReadNamedTemplate(*ui, "ui", kSoundButtonTemplate);
    }

    // {"recipes": [files], "events": file}: optional; a pack without it plays silently.
    void ReadSounds(const Json& sounds) {
        if (!catalogue_.ExpectObject(sounds, "sounds", {"recipes", "events"}))
            return;
        // Created before any sound file is read, because ReadRecipeFile and ReadEvents both write
        // through this pointer.
        parts_.sounds = std::make_unique<GameData::SoundsContent>();
        if (const Json* recipes = catalogue_.ReadArray(sounds, "sounds", "recipes")) {
            // Runs parallel to parts_.sounds->recipes: files[i] names the file that recipes[i]
            // came from. It serves only the message about duplicate names.
            std::vector<std::string> files;
            for (std::size_t i = 0; i < recipes->Size(); ++i) {
                const std::string place = JsonReader::Index("sounds.recipes", i);
                if (auto named = catalogue_.AsString((*recipes)[i], place))
                    ReadRecipeFile(*named, place, files);
            }
        }
        // Events are read after the recipes, so ReadEvents is given a SoundsContent that already
        // holds the accepted ones. A faulty recipe does not keep the events file from being read.
        const auto named = catalogue_.ReadString(sounds, "sounds", "events");
        if (!named)
            return;
        auto path = ResolvePackPath(folder_, *named, catalogue_, "sounds.events");
        if (!path)
            return;
        JsonReader reader(FileName(*path));
        if (auto document = reader.ParseFile(*path))
            SoundParser::ReadEvents(*document, reader, *parts_.sounds);
        Collect(reader);
    }

    void ReadRecipeFile(const std::string& named, const std::string& place, std::vector<std::string>& files) {
        auto path = ResolvePackPath(folder_, named, catalogue_, place);
        if (!path)
            return;
        JsonReader reader(FileName(*path));
        if (auto document = reader.ParseFile(*path)) {
            // Counted before the recipe is read, so that the test below sees the errors of both
            // ReadRecipe and the duplicate search.
            const std::size_t errorsBefore = reader.ErrorCount();
            auto recipe = SoundParser::ReadRecipe(*document, reader);
            auto& recipes = parts_.sounds->recipes;
            // Sound names must be unique across the recipe files. If recipes[0] is "hit" and a
            // later file also says "hit", that file gets an error naming files[0]; the count rises
            // by one and the later recipe is not added, so the first one stands.
            for (std::size_t i = 0; recipe && i < recipes.size(); ++i)
                if (recipes[i].name == recipe->name)
                    reader.Error("name", "the sound \"" + recipe->name + "\" is already made by " + files[i]);
            if (recipe && reader.ErrorCount() == errorsBefore) {
                // The two lists must grow together, or files[i] would name the wrong file.
                recipes.push_back(std::move(*recipe));
                files.push_back(reader.File());
            }
        }
        Collect(reader);
    }

    // Each reader made for a single file is local to its method, so its findings must be moved out
    // here before it goes out of scope.
    void Collect(JsonReader& reader) {
        for (auto& fault : reader.TakeFaults())
            fileFaults_.push_back(std::move(fault));
    }

    fs::path folder_;
    // A reference, so the options must outlive the reader. LoadPack ensures this by creating and
    // using the reader within one call.
    const PackOptions& options_;
    JsonReader catalogue_;
    // Holds notes as well as errors, in the order the files were read.
    std::vector<Fault> fileFaults_;
    std::string spotFile_;
    // Filled piece by piece during the walk and possibly incomplete until Load has found no error.
    GameData::ContentProvider::Parts parts_;
};

} // namespace

// Checks the spelling of the path first, then where it really leads on disk. The first rule broken
// is reported and ends the check, so a path gets at most one fault.
std::optional<fs::path> ResolvePackPath(const fs::path& folder, const std::string& named, JsonReader& reader,
                                        const std::string& place) {
    const fs::path path(named);
    // An empty name would otherwise resolve to the pack's folder itself.
    if (named.empty()) {
        reader.Error(place, "expected a file path, found an empty text");
        return std::nullopt;
    }
    // The two extra tests matter on Windows, where "C:a.json" and "\a.json" are not absolute, yet
    // joining them to the folder could discard part or all of it.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
        reader.Error(place,
                     "\"" + named + "\" is an absolute path; paths in a pack are relative to its folder");
        return std::nullopt;
    }
    // Normalising first lets harmless detours through: "levels/../a.json" becomes "a.json" and is
    // accepted, while "levels/../../a.json" becomes "../a.json" and is refused by its first
    // element.
    const fs::path normal = path.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") {
        reader.Error(place, "\"" + named + "\" leaves the pack's folder");
        return std::nullopt;
    }
    // Links inside the pack may not lead out of it either.
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist, so a missing file is not refused
    // here but reported by whoever opens it.
    const fs::path base = fs::weakly_canonical(folder, error);
    const fs::path resolved = fs::weakly_canonical(folder / normal, error);
    if (!error) {
        // With base "/packs/a", a link leading to "/packs/b/x.json" gives "../b/x.json" and is
        // refused. An empty result means that no relative path could be formed between the two.
        const fs::path relative = resolved.lexically_relative(base);
        if (relative.empty() || *relative.begin() == "..") {
            reader.Error(place, "\"" + named + "\" leads outside the pack's folder");
            return std::nullopt;
        }
    }
    // Returns the joined path rather than the resolved one, so messages show the file where the
    // pack names it and not the target of a link.
    return folder / normal;
}

// A fresh reader per call, so nothing carries over from one load to the next.
LoadResult<GameData::ContentProvider> LoadPack(const fs::path& folder, const PackOptions& options) {
    PackReader reader(folder, options);
    return reader.Load();
}

} // namespace Content
