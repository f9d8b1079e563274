// The project's documents name files and functions a newcomer will look for: each must be there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = SPOTFIGHT_SOURCE_DIR;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> Documents() {
    std::vector<fs::path> docs{kRoot / "README.md", kRoot / "CONTRIBUTING.md"};
    for (const auto& entry : fs::directory_iterator(kRoot / "docs"))
        if (entry.path().extension() == ".md")
            docs.push_back(entry.path());
    return docs;
}

// The code the documents can name: every source file, by its path from the root.
class Sources {
public:
    Sources() {
        for (const char* folder : {"src", "desktop", "web", "tests", "bench", "fuzz"}) {
            for (auto it = fs::recursive_directory_iterator(kRoot / folder); it != fs::end(it); ++it) {
                if (it->is_directory() && it->path().filename() == "node_modules") {
                    it.disable_recursion_pending();
                    continue;
                }
                static const std::set<std::string> kCode{".h", ".cpp", ".js", ".mjs", ".cjs", ".py"};
                if (it->is_regular_file() && kCode.count(it->path().extension().string()) > 0)
                    files_[it->path()] = ReadFile(it->path());
            }
        }
    }

    // `scope::name`: where a header is named after the scope (a class), that header declares the name;
    // else (a namespace) some file that opens that namespace holds it.
    bool Declares(const std::string& scope, const std::string& name) const {
        const std::regex word("\\b" + name + "\\b");
        bool scopeIsClass = false;
        for (const auto& [path, text] : files_) {
            if (path.stem() != scope || path.extension() != ".h")
                continue;
            scopeIsClass = true;
            if (std::regex_search(text, word))
                return true;
        }
        if (scopeIsClass)
            return false;
        const std::regex opens("namespace " + scope + "\\b");
        for (const auto& [path, text] : files_)
            if (std::regex_search(text, opens) && std::regex_search(text, word))
                return true;
        return false;
    }

private:
    std::map<fs::path, std::string> files_;
};

// The files the step lists have the reader make are named "my…" (content/levels/myLevel.json,
// src/game/ui/MyScreenUIView.h): they are not there yet.
bool MadeByTheReader(const std::string& path) {
    for (const auto& part : fs::path(path))
        if (part.string().rfind("my", 0) == 0 || part.string().rfind("My", 0) == 0)
            return true;
    return false;
}

TEST(DocsCitations, EveryCitedFileIsInTheTree) {
    // A path from one of the project's folders, not part of a longer word or a shell variable's name.
    const std::regex cited(
        R"((?:^|[^\w/.$-])((?:src|desktop|web|tests|bench|fuzz|cmake|packaging|docs|content|\.ci)/[\w./-]*\w)(?![\w$]))");
    int checked = 0;
    for (const fs::path& doc : Documents()) {
        const std::string text = ReadFile(doc);
        for (std::sregex_iterator it(text.begin(), text.end(), cited), end; it != end; ++it) {
            const std::string path = (*it)[1];
            if (MadeByTheReader(path))
                continue;
            ++checked;
            EXPECT_TRUE(fs::exists(kRoot / path))
                << doc.filename() << " cites " << path << ", which is not there";
        }
    }
    EXPECT_GT(checked, 20);
}

TEST(DocsCitations, EveryCitedFunctionAndClassIsDeclaredWhereItsScopeSays) {
    const Sources sources;
    // In backticks: Engine::Input::FeedPointerUp, Window::Dispatch, Game::LevelPM::OnLocationSpotClick.
    const std::regex quoted("`([^`\n]+)`");
    const std::regex qualified(R"(\b([A-Z]\w*(?:::~?[A-Za-z_]\w*)+))");
    int checked = 0;
    for (const fs::path& doc : Documents()) {
        const std::string text = ReadFile(doc);
        for (std::sregex_iterator q(text.begin(), text.end(), quoted), end; q != end; ++q) {
            const std::string span = (*q)[1];
            for (std::sregex_iterator n(span.begin(), span.end(), qualified); n != end; ++n) {
                const std::string name = (*n)[1];
                std::vector<std::string> parts;
                for (std::size_t at = 0, next = 0; next != std::string::npos; at = next + 2) {
                    next = name.find("::", at);
                    parts.push_back(name.substr(at, next == std::string::npos ? next : next - at));
                }
                for (std::size_t i = 1; i < parts.size(); ++i) {
                    ++checked;
                    EXPECT_TRUE(sources.Declares(parts[i - 1], parts[i]))
                        << doc.filename() << " cites " << name << ", but " << parts[i - 1] << " has no "
                        << parts[i];
                }
            }
        }
    }
    EXPECT_GT(checked, 30);
}

} // namespace
