// Font files: any bytes are a font whose glyphs are all placed, or a refusal saying why; a font that
// is taken has a few of its glyphs drawn.
#include "FuzzInput.h"
#include "render/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto font =
        Render::Font::FromBytes(Fuzz::Text(data, size), "fuzz.ttf", error, Render::Font::Baking::OnDemand);
    if (!font) {
        if (error.empty())
            __builtin_trap(); // refused without saying why
        return 0;
    }
    font->BakeFor(size > 0 ? std::string_view("Ag?", 1 + data[0] % 3) : std::string_view("A"));
    return 0;
}
