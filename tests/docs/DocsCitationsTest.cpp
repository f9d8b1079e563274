// The project's documents name files and functions a newcomer will look for: each must be there.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = SPOTFIGHT_SOURCE_DIR;

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Whether `text` holds `word` with no word character on either side.
bool HasWord(const std::string& text, const std::string& word) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startsWord = at == 0 || !IsWordChar(text[at - 1]);
        const std::size_t end = at + word.size();
        if (startsWord && (end == text.size() || !IsWordChar(text[end])))
            return true;
    }
    return false;
}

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
        bool scopeIsClass = false;
        for (const auto& [path, text] : files_) {
            if (path.stem() != scope || path.extension() != ".h")
                continue;
            scopeIsClass = true;
            if (HasWord(text, name))
                return true;
        }
        if (scopeIsClass)
            return false;
        for (const auto& [path, text] : files_)
            if (HasWord(text, "namespace " + scope) && HasWord(text, name))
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

// The paths from one of the project's folders that `text` cites, not parts of a longer word, a path
// or a shell variable's name (content/levels/level$n.json).
std::vector<std::string> CitedPaths(const std::string& text) {
    static const char* const kFolders[] = {"src/",   "desktop/",   "web/",  "tests/",   "bench/", "fuzz/",
                                           "cmake/", "packaging/", "docs/", "content/", ".ci/"};
    const auto inPath = [](char c) { return IsWordChar(c) || c == '.' || c == '/' || c == '-'; };
    std::vector<std::string> paths;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (at > 0 && (inPath(text[at - 1]) || text[at - 1] == '$'))
            continue;
        for (const char* folder : kFolders) {
            if (text.compare(at, std::char_traits<char>::length(folder), folder) != 0)
                continue;
            std::size_t end = at;
            while (end < text.size() && inPath(text[end]))
                ++end;
            if (end < text.size() && text[end] == '$')
                break;
            while (end > at && !IsWordChar(text[end - 1]))
                --end;
            paths.push_back(text.substr(at, end - at));
            break;
        }
    }
    return paths;
}

TEST(DocsCitations, EveryCitedFileIsInTheTree) {
    int checked = 0;
    for (const fs::path& doc : Documents()) {
        for (const std::string& path : CitedPaths(ReadFile(doc))) {
            if (MadeByTheReader(path))
                continue;
            ++checked;
            EXPECT_TRUE(fs::exists(kRoot / path))
                << doc.filename() << " cites " << path << ", which is not there";
        }
    }
    EXPECT_GT(checked, 20);
}

// The qualified names in a quoted span: Engine::Input::FeedPointerUp, Window::Dispatch, each split at
// its "::".
std::vector<std::vector<std::string>> QualifiedNames(const std::string& span) {
    std::vector<std::vector<std::string>> names;
    for (std::size_t at = 0; at < span.size(); ++at) {
        if (!std::isupper(static_cast<unsigned char>(span[at])) || (at > 0 && IsWordChar(span[at - 1])))
            continue;
        std::vector<std::string> parts;
        std::size_t end = at;
        while (true) {
            const std::size_t start = end;
            while (end < span.size() && IsWordChar(span[end]))
                ++end;
            if (end == start)
                break;
            parts.push_back(span.substr(start, end - start));
            if (span.compare(end, 2, "::") != 0)
                break;
            end += 2;
        }
        if (parts.size() > 1)
            names.push_back(parts);
        at = end;
    }
    return names;
}

TEST(DocsCitations, EveryCitedFunctionAndClassIsDeclaredWhereItsScopeSays) {
    const Sources sources;
    int checked = 0;
    for (const fs::path& doc : Documents()) {
        const std::string text = ReadFile(doc);
        for (std::size_t open = text.find('`'); open != std::string::npos;) {
            const std::size_t close = text.find('`', open + 1);
            if (close == std::string::npos)
                break;
            const std::string span = text.substr(open + 1, close - open - 1);
            // Across a line (or a fence's empty pair) the closing mark opens the next span.
            if (span.empty() || span.find('\n') != std::string::npos) {
                open = close;
                continue;
            }
            open = text.find('`', close + 1);
            for (const std::vector<std::string>& parts : QualifiedNames(span)) {
                for (std::size_t i = 1; i < parts.size(); ++i) {
                    ++checked;
                    EXPECT_TRUE(sources.Declares(parts[i - 1], parts[i]))
                        << doc.filename() << " cites " << span << ", but " << parts[i - 1] << " has no "
                        << parts[i];
                }
            }
        }
    }
    EXPECT_GT(checked, 30);
}

} // namespace
