#pragma once

// Runs the built spotfight executable the way a person or a script would.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace E2e {

struct RunResult {
    int exitCode = -1;
    std::string out;
};

inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs an executable with the arguments; standard output and standard error together in `out`. A run
// killed by a signal reports 128 plus the signal, as a shell would.
inline RunResult Run(const std::string& executable, const std::vector<std::string>& args,
                     const std::string& prefix = {}) {
    std::string command = prefix + Quote(executable);
    for (const auto& arg : args)
        command += " " + Quote(arg);
    command += " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), read);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status)     ? WEXITSTATUS(status)
                      : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                            : -1;
    return result;
}

// Runs the built spotfight with the arguments.
inline RunResult Spotfight(const std::vector<std::string>& args, const std::string& prefix = {}) {
    return Run(SPOTFIGHT_EXECUTABLE, args, prefix);
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace E2e
