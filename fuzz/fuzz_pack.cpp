// A content pack whose catalogue is the input, beside the bundled pack's files.
#include "FuzzInput.h"
#include "content/PackLoader.h"
#include "game/GameComponents.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Registration and the copy happen once per process, on the first input; later inputs only
    // replace content.json.
    static const std::filesystem::path pack = [] {
        Game::RegisterGameComponents();
        const auto folder = Fuzz::ScratchFolder() / "pack";
        // Overwriting lets the copy succeed over a folder left by an earlier process with the same
        // id.
        std::filesystem::copy(SPOTFIGHT_CONTENT_DIR, folder,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        return folder;
    }();
    Fuzz::WriteFile(pack / "content.json", Fuzz::Text(data, size));
    const auto result = Content::LoadPack(pack);
    // A refused pack must name at least one fault.
    if (!result.Ok() && result.faults.empty())
        __builtin_trap();
    return 0;
}
