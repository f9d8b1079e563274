// The layers of the house, kept: every quoted include of src/, desktop/ and web/ names a header of the
// including file's own layer or of one below it. Front-ends are included by nothing, the platform's two
// implementations never see each other, and only the desktop and web front-ends reach a platform's own
// headers (the rest goes through the seam's headers in platform/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What each layer may include, itself included. A layer is a folder under src/ (platform/native and
// platform/web count as their own), or a front-end.
const std::map<std::string, std::set<std::string>>& Allowed() {
    // The game asks the level solver for hints and the generator for the day's level.
    static const std::set<std::string> game = {"game", "startup", "framework", "levels", "data", "engine"};
    static const std::map<std::string, std::set<std::string>> allowed = [] {
        std::map<std::string, std::set<std::string>> a;
        a["engine"] = {"engine"};
        // The pack's sound recipes are the audio layer's records.
        a["data"] = {"data", "engine", "audio"};
        a["framework"] = {"framework", "data", "engine"};
        a["startup"] = {"startup", "engine"};
        a["game"] = game;
        a["content"] = {"content", "data", "engine", "audio"};
        a["levels"] = {"levels", "content", "data", "engine"};
        a["render"] = {"render", "engine"};
        a["audio"] = {"audio", "engine"};
        a["platform"] = {"platform", "engine"};
        a["platform/native"] = {"platform/native", "platform", "engine"};
        a["platform/web"] = {"platform/web", "platform", "engine"};
        std::set<std::string> host = game;
        host.insert({"host", "content", "levels", "render", "audio", "platform"});
        a["host"] = host;
        std::set<std::string> desktop = host;
        desktop.insert({"desktop", "platform/native"});
        a["desktop"] = desktop;
        std::set<std::string> web = host;
        web.insert({"web", "platform/web"});
        a["web"] = web;
        return a;
    }();
    return allowed;
}

std::string LayerOfPath(const std::string& relative) {
    if (relative.rfind("platform/native/", 0) == 0)
        return "platform/native";
    if (relative.rfind("platform/web/", 0) == 0)
        return "platform/web";
    return relative.substr(0, relative.find('/'));
}

// The layer of the header a quoted include names: a library's header under src/, else a front-end's own
// header in its include folder (desktop/, web/src/); anything else is nobody's.
std::string LayerOfInclude(const fs::path& root, const std::string& include) {
    if (fs::exists(root / "src" / include))
        return LayerOfPath(include);
    if (fs::exists(root / "desktop" / include))
        return "desktop";
    if (fs::exists(root / "web" / "src" / include))
        return "web";
    return "no layer";
}

struct Breach {
    std::string file;
    std::string include;
};

// The header a line includes in quotes (`#include "X"`, blanks allowed around `#`), or empty. Read by
// hand: std::regex trips GCC 12's -Wmaybe-uninitialized in the sanitizer build.
std::string QuotedInclude(const std::string& line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < line.size() && blank(line[i]))
            ++i;
    };
    skipBlanks();
    if (i >= line.size() || line[i] != '#')
        return {};
    ++i;
    skipBlanks();
    constexpr std::string_view kInclude = "include";
    if (line.compare(i, kInclude.size(), kInclude) != 0)
        return {};
    i += kInclude.size();
    skipBlanks();
    if (i >= line.size() || line[i] != '"')
        return {};
    const std::size_t close = line.find('"', i + 1);
    if (close == std::string::npos || close == i + 1)
        return {};
    return line.substr(i + 1, close - i - 1);
}

void Check(const fs::path& root, const fs::path& file, const std::string& layer, std::vector<Breach>& out) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string header = QuotedInclude(line);
        if (header.empty())
            continue;
        const std::string included = LayerOfInclude(root, header);
        if (!Allowed().at(layer).count(included))
            out.push_back({fs::relative(file, root).string(), header});
    }
}

std::vector<Breach> Breaches(const fs::path& root) {
    std::vector<Breach> breaches;
    for (const char* top : {"src", "desktop", "web"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            const std::string relative = fs::relative(entry.path(), root / top).generic_string();
            const std::string layer = std::string(top) == "src" ? LayerOfPath(relative) : top;
            if (!Allowed().count(layer)) {
                breaches.push_back({entry.path().string(), "(a folder that is no layer)"});
                continue;
            }
            Check(root, entry.path(), layer, breaches);
        }
    }
    return breaches;
}

TEST(IncludeLayers, NoFileIncludesAHeaderOfAHigherLayerOrOfAFrontEnd) {
    for (const Breach& breach : Breaches(SPOTFIGHT_SOURCE_DIR))
        ADD_FAILURE() << breach.file << " includes \"" << breach.include << "\"";
}

// The check itself: a tree with one breach of each kind is caught, a lawful tree is not.
TEST(IncludeLayers, TheCheckCatchesEachKindOfBreach) {
    const fs::path root = fs::temp_directory_path() / ("spotfight_layers_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto write = [&](const std::string& file, const std::string& include) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << "#include \"" << include << "\"\n";
    };
    write("src/engine/core/Runtime.h", "engine/core/Time.h");
    write("src/engine/core/Time.h", "");
    write("src/framework/BaseDisposable.h", "engine/core/Time.h");
    write("src/game/GameEntity.h", "framework/BaseDisposable.h");
    write("src/render/Renderer.h", "engine/core/Runtime.h");
    write("src/platform/native/Window.h", "platform/PlatformListener.h");
    write("src/platform/native/SqliteKeyValueStore.h", "engine/core/Time.h");
    write("src/platform/PlatformListener.h", "engine/core/Time.h");
    write("desktop/cli/PlayCommand.h", "platform/native/Window.h");
    write("desktop/window/WindowPlay.h", "cli/PlayCommand.h");
    write("web/src/WebGame.h", "host/GameSession.h");
    write("src/host/GameSession.h", "game/GameEntity.h");
    write("src/engine/Lawful.cpp", "engine/core/Runtime.h");
    write("src/game/Lawful.cpp", "framework/BaseDisposable.h");
    write("desktop/cli/Lawful.cpp", "platform/native/Window.h");
    write("web/src/Lawful.cpp", "WebGame.h");
    write("src/engine/Up.cpp", "game/GameEntity.h");
    write("src/game/Render.cpp", "render/Renderer.h");
    write("src/host/Native.cpp", "platform/native/Window.h");
    write("src/platform/web/Native.cpp", "platform/native/SqliteKeyValueStore.h");
    write("src/host/FrontEnd.cpp", "cli/PlayCommand.h");
    write("web/src/Desktop.cpp", "window/WindowPlay.h");
    std::set<std::string> caught;
    for (const Breach& breach : Breaches(root))
        caught.insert(breach.file);
    fs::remove_all(root);
    EXPECT_EQ(caught, (std::set<std::string>{"src/engine/Up.cpp", "src/game/Render.cpp",
                                             "src/host/Native.cpp", "src/platform/web/Native.cpp",
                                             "src/host/FrontEnd.cpp", "web/src/Desktop.cpp"}));
}

} // namespace
