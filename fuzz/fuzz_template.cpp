// Template files: any text builds a tree of objects or is refused with its faults.
#include "FuzzInput.h"
#include "content/JsonReader.h"
#include "content/TemplateParser.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (Game::RegisterGameComponents(), true);
    (void)registered;
    Content::JsonReader reader("fuzz.json");
    const auto document = reader.Parse(Fuzz::Text(data, size));
    if (!document)
        return 0;
    Engine::Scene templates(false);
    Content::ReadTemplate(*document, reader, templates);
    return 0;
}
