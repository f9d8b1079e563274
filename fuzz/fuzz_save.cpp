// Save files: whatever the file holds, and whatever journal lies beside it, the store opens (using,
// repairing or moving it aside), the read-only reader answers, and the profile reader reads or refuses
// every stored value. An input holds the file, then optionally Fuzz::JournalMarker and the journal.
#include "FuzzInput.h"
#include "engine/log/Log.h"
#include "game/GameProfile.h"
#include "platform/native/SqliteKeyValueStore.h"
#include "platform/native/SqliteSaveReader.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = Fuzz::ScratchFolder() / "save";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "save.db";
    const std::string_view input = Fuzz::Text(data, size);
    const std::size_t marker = input.find(Fuzz::JournalMarker);
    Fuzz::WriteFile(file, input.substr(0, marker));
    if (marker != std::string_view::npos)
        Fuzz::WriteFile(folder / "save.db-journal", input.substr(marker + Fuzz::JournalMarker.size()));

    Platform::SqliteSaveReader::Get(file, "GameProfile");
    Platform::SqliteKeyValueStore store(file);
    std::string fault;
    Game::GameProfile profile;
    if (auto stored = store.GetString("GameProfile"))
        profile.FromJson(*stored, fault);
    profile.FromJson(input, fault);
    store.SetString("GameProfile", profile.ToJson());
    // A newer version's file may refuse the write (a trigger, say): that is reported, not a crash.
    store.Flush();
    return 0;
}
