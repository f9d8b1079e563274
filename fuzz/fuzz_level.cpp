// Level files: any text is either a level that passes every check or a list of faults.
#include "FuzzInput.h"
#include "content/LevelParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = Content::ParseLevelText(Fuzz::Text(data, size), "fuzz.json");
    if (!result.Ok() && result.faults.empty())
        __builtin_trap(); // refused without saying why
    return 0;
}
