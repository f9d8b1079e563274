// A fuzzed level that loads is played through a real session by the bot, for a few levels.
#include "FuzzInput.h"
#include "content/LevelParser.h"
#include "host/GameSession.h"
#include "host/bot/Bot.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!Content::ParseLevelText(Fuzz::Text(data, size), "fuzz.json").Ok())
        return 0;
    const std::filesystem::path level = Fuzz::ScratchFolder() / "level.json";
    Fuzz::WriteFile(level, Fuzz::Text(data, size));
    Host::SessionOptions options;
    options.contentDir = SPOTFIGHT_CONTENT_DIR;
    options.pack.levelOverrides.push_back(level);
    options.adMode = Engine::AdMode::NoFill;
    options.keepLog = false;
    std::vector<std::string> errors;
    auto session = Host::GameSession::Open(options, errors);
    if (!session)
        __builtin_trap(); // a level that passed its checks must play
    session->Start();
    Host::Bot(*session, 2).Run();
    return 0;
}
