/*
 * Lets a level file be checked early and built later. Check tests only that the text can be read
 * and is well-formed, while Read runs the whole level parser and joins its faults into one string.
 * Each call opens the file anew, so Read can still fail after Check has passed.
 */
#include "content/LevelFile.h"

#include "content/JsonReader.h"
#include "content/LevelParser.h"
#include "engine/core/BoundedFileReader.h"
#include "engine/json/JsonParser.h"

#include <utility>

namespace Content {

LevelFile::LevelFile(std::filesystem::path path, std::string fileName)
    : path_(std::move(path))
    , fileName_(std::move(fileName)) {}

bool LevelFile::Check(std::vector<Fault>& faults) const {
    Engine::BoundedFileReader::Result file = Engine::BoundedFileReader::Read(path_, JsonReader::MaxFileBytes);
    if (!file.text) {
        faults.push_back(Fault{fileName_, {}, file.fault, 0, 0, Fault::Severity::Error});
        return false;
    }
    if (Engine::JsonParser::Accept(*file.text))
        return true;
    // Only a malformed file pays for the parse that says where it went wrong.
    JsonReader reader(fileName_);
    reader.Parse(*file.text);
    for (Fault& fault : reader.TakeFaults())
        faults.push_back(std::move(fault));
    return false;
}

std::unique_ptr<GameData::LevelInfo> LevelFile::Read(std::string& fault) const {
    LoadResult<GameData::LevelInfo> result = ParseLevelFile(path_, fileName_);
    for (const Fault& found : result.faults)
        fault += (fault.empty() ? "" : "; ") + found.ToString();
    // Notes are joined into fault as well, so the pointer, not an empty fault, tells whether a
    // level was read.
    return std::move(result.value);
}

} // namespace Content
