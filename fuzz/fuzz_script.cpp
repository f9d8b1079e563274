// Play scripts: every line is a command or an error naming its line.
#include "FuzzInput.h"
#include "host/script/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Host::ParsedScript script = Host::ParseScript(Fuzz::Text(data, size), "fuzz.txt");
    for (const std::string& error : script.errors)
        if (error.rfind("fuzz.txt:", 0) != 0)
            __builtin_trap();
    return 0;
}
