#pragma once

#include "host/GameSession.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

// A started session of the bundled pack (these level files in place of its own, if any), or null
// with the benchmark skipped.
inline std::unique_ptr<Host::GameSession> OpenBundledSession(benchmark::State& state,
                                                             const std::vector<std::string>& levels = {}) {
    Host::SessionOptions options;
    options.contentDir = SPOTFIGHT_CONTENT_DIR;
    for (const std::string& level : levels)
        options.pack.levelOverrides.emplace_back(level);
    options.keepLog = false;
    std::vector<std::string> errors;
    auto session = Host::GameSession::Open(options, errors);
    if (!session) {
        state.SkipWithError("the content pack does not load");
        return nullptr;
    }
    session->Start();
    return session;
}
